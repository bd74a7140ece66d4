#include "app/libs/zarvin_core/tools/tools_rich_text.h"

#include <gtest/gtest.h>

namespace {

// "kind:characters" per piece, after the promotion-name order of passes.
QStringList pieces(const QString& text, bool colors = true) {
    QList<TextItem> items = ToolsRichText::prepareText(text);
    ToolsRichText::splitByPromocode(items);
    if (colors) ToolsRichText::splitByColors(items);
    QStringList out;
    for (const auto& item : items) {
        EXPECT_TRUE(item.args.isEmpty());
        EXPECT_FALSE(item.flag);
        out << TextItemTypes::name(item.type) + ":" + item.text;
    }
    return out;
}

}  // namespace

TEST(ToolsRichText, HiddenParts) {
    EXPECT_EQ(pieces("a !hide!x!hide! b !hide!y!hide! c"), QStringList{"text:a  c"});
    EXPECT_EQ(pieces("a !hide!x"), QStringList{"text:a !hide!x"});
    EXPECT_EQ(pieces("a !hide!x\ny!hide! b\nc"), QStringList{"text:a  b\nc"});  // reaches across lines
    EXPECT_EQ(pieces("a\\nb"), QStringList{"text:a\nb"});
}

TEST(ToolsRichText, SplitsAtTags) {
    struct Case {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"Скидка !code!ABC!code! сегодня", {"text:Скидка ", "promocode:ABC", "text: сегодня"}},
        {"Скидка !CODE!ABC!Code! сегодня", {"text:Скидка ", "promocode:ABC", "text: сегодня"}},
        {"@HINT@@HINT@", {"text:@HINT@@HINT@"}},  // nothing between: the characters stay
        {"@hint@x@HINT@", {"hint:x"}},
        {"без тегов", {"text:без тегов"}},
        {"", {"text:"}},
        {"@PLAIN_1@x @HINT@y@HINT@@PLAIN_1@", {"plain_1:x @HINT@y@HINT@"}},
        {"!code!@GREEN@A@GREEN@!code! и @GREEN@B@GREEN@",
         {"promocode:@GREEN@A@GREEN@", "text: и ", "green:B"}},
        {"@GENERAL_V2@a@GENERAL_V2@@GENERAL@b@GENERAL@", {"generalV2:a", "general:b"}},
        {"@SECONDARY_V2@a@SECONDARY_V2@ @SECONDARY@b@SECONDARY@", {"secondaryV2:a", "text: ", "secondary:b"}},
        {"x@ERROR@y", {"text:x", "error:y"}},  // an unclosed tag still marks the rest
    };
    for (const auto& c : cases) EXPECT_EQ(pieces(c.text), c.expected) << c.text;
}

TEST(ToolsRichText, ColourTable) {
    const auto& colors = TextItemTypes::colors();
    ASSERT_EQ(colors.size(), 18);
    EXPECT_EQ(colors.front().tag, "@PLAIN_1@");
    EXPECT_EQ(colors.back().type, TextItemType::hint);
    for (const auto& color : colors) {
        EXPECT_TRUE(TextItemTypes::isColor(color.type));
        EXPECT_EQ("@" + TextItemTypes::name(color.type).toUpper() + "@",
                  QString(color.tag).replace("_V2", "V2"))
            << color.tag.toStdString();
        const QList<TextItem> one = [&] {
            QList<TextItem> items = ToolsRichText::prepareText(color.tag + "x" + color.tag);
            ToolsRichText::splitByColors(items);
            return items;
        }();
        ASSERT_EQ(one.size(), 1);
        EXPECT_EQ(one[0].type, color.type);
    }
    EXPECT_FALSE(TextItemTypes::isColor(TextItemType::promocode));
    EXPECT_EQ(toString(TextItemType::plain_1), "TextItemType.plain_1");
    EXPECT_EQ((TextItem{"a", TextItemType::hint, {}, false}.toString()),
              "TextItem(text[a] type[TextItemType.hint] args[])");
}
