/*
 * Tests ToolsRichText's path from tagged text to drawn runs. prepareText splits text into
 * TextItems, removes hidden parts and turns written "\n" into line breaks. splitByPromocode and
 * then splitByColors cut items at paired tags. buildSpans gives each item a style, a colour and a
 * case, and toStyledText writes the runs as HTML font elements. The span tests need
 * ServiceZarvinDesign in the locator, so their fixture registers it and clears the locator
 * afterwards.
 */
#include "app/libs/zarvin_core/tools/tools_rich_text.h"

#include <gtest/gtest.h>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "support/app/di.h"

// Lets gtest show QString values in failure messages as quoted text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// "kind:characters" per piece, after the promotion-name order of passes.
QStringList pieces(const QString& text, bool colors = true) {
    // The passes run in this order, so the promocode split sees the text before any colour tag is
    // taken out.
    QList<TextItem> items = ToolsRichText::prepareText(text);
    ToolsRichText::splitByPromocode(items);
    // With colors false, colour tags stay as ordinary characters in the pieces.
    if (colors) ToolsRichText::splitByColors(items);
    QStringList out;
    for (const auto& item : items) {
        // Every piece made by these passes is expected to have no args and a false flag.
        EXPECT_TRUE(item.args.isEmpty());
        EXPECT_FALSE(item.flag);
        out << TextItemTypes::name(item.type) + ":" + item.text;
    }
    return out;
}

}  // namespace

TEST(ToolsRichText, HiddenParts) {
    // Each !hide! pair is removed together with its content, leaving the spaces on both sides, as
    // in "a  c". An unclosed !hide! stays in the text as written.
    EXPECT_EQ(pieces("a !hide!x!hide! b !hide!y!hide! c"), QStringList{"text:a  c"});
    EXPECT_EQ(pieces("a !hide!x"), QStringList{"text:a !hide!x"});
    EXPECT_EQ(pieces("a !hide!x\ny!hide! b\nc"), QStringList{"text:a  b\nc"});  // reaches across lines
    // The source holds a backslash followed by n, which becomes a real line break.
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
    // The table has 18 entries, starting with @PLAIN_1@ and ending with the hint type. Each tag
    // equals "@" + the upper-cased type name + "@" once "_V2" is written "V2", so generalV2 pairs
    // with @GENERAL_V2@.
    ASSERT_EQ(colors.size(), 18);
    EXPECT_EQ(colors.front().tag, "@PLAIN_1@");
    EXPECT_EQ(colors.back().type, TextItemType::hint);
    for (const auto& color : colors) {
        EXPECT_TRUE(TextItemTypes::isColor(color.type));
        EXPECT_EQ("@" + TextItemTypes::name(color.type).toUpper() + "@",
                  QString(color.tag).replace("_V2", "V2"))
            << color.tag.toStdString();
        // Wraps one character in each tag and expects one item of that tag's type, so every table
        // entry can be reached through splitByColors.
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

TEST(ToolsRichText, DishNamesKeepThePriceOnOneLine) {
    // nb is the no-break space that joins the parts of a price.
    const QString nb(QChar(0x00A0));
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"Суп 1 200 ₽", "Суп 1" + nb + "200" + nb + "₽"},
        {"Чай 90 ₽", "Чай 90" + nb + "₽"},
        {"Суп 1 200 ₽ и хлеб 40 ₽",
         "Суп 1" + nb + "200" + nb + "₽ и хлеб 40" + nb + "₽"},
        {"Салат 2 шт", "Салат 2 шт"},
        {"Суп 200₽", "Суп 200₽"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolsRichText::prepareDishName(c.text), c.expected);
}

class ToolsRichTextSpans : public ::testing::Test {
protected:
    void SetUp() override {
        di.registerLazySingleton<ServiceZarvinDesign>([] { return std::make_shared<ServiceZarvinDesign>(); });
    }
    void TearDown() override { di.reset(); }
};

TEST_F(ToolsRichTextSpans, ColourPerKind) {
    // general is the colour the design gives to promocode, accent, email and url runs in the
    // expected list below.
    const QColor general = DesignConfigBasic().colorGeneralFF1E1E();
    const QColor base(0x11, 0x22, 0x33);
    const TextStyle style = DesignConfigBasic().styleSmall12();
    const QList<TextItem> items = {
        {"Скидка ", TextItemType::text, {}, false}, {"abc", TextItemType::promocode, {}, false},
        {"x", TextItemType::accent, {}, false},     {"y", TextItemType::hint, {}, false},
        {"a@b.ru", TextItemType::email, {}, false}, {"site.ru", TextItemType::url, {}, false}};
    // With upper case on, every run's text is upper-cased. Promocode, accent, email and url take
    // the general colour, text and hint keep the base colour passed in, and only email and url
    // have the last field set to true.
    const QList<TextRun> runs = ToolsRichText::buildSpans(items, style, true, base);
    const QList<TextRun> expected = {{"СКИДКА ", TextItemType::text, style, base, false},
                                     {"ABC", TextItemType::promocode, style, general, false},
                                     {"X", TextItemType::accent, style, general, false},
                                     {"Y", TextItemType::hint, style, base, false},
                                     {"A@B.RU", TextItemType::email, style, general, true},
                                     {"SITE.RU", TextItemType::url, style, general, true}};
    EXPECT_EQ(runs, expected);

    // Without a colour of its own the style draws in white; no upper case unless asked.
    const QList<TextRun> plain =
        ToolsRichText::buildSpans({{"abc", TextItemType::text, {}, false}}, style, false);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].text, "abc");
    EXPECT_EQ(plain[0].color, QColor(Qt::white));
}

TEST_F(ToolsRichTextSpans, StyledTextEscapesEveryRun) {
    // The input holds HTML-special characters both outside and inside a code, followed by a line
    // break.
    QList<TextItem> items = ToolsRichText::prepareText("<b>& !code!<i>\"'!code!\nдалее");
    ToolsRichText::splitByPromocode(items);
    const QString styled =
        ToolsRichText::toStyledText(ToolsRichText::buildSpans(items, TextStyle(), false, QColor(0x80, 0, 0)));
    // Each run becomes one font element in its colour; <, > and & and the double quote are
    // escaped, the apostrophe is kept, and the newline becomes <br>.
    EXPECT_EQ(styled,
              "<font color=\"#800000\">&lt;b&gt;&amp; </font>"
              "<font color=\"#ff1e1e\">&lt;i&gt;&quot;'</font>"
              "<font color=\"#800000\"><br>далее</font>");
    const TextRun translucent{"a", TextItemType::text, TextStyle(), QColor(0x10, 0x20, 0x30, 0x80), false};
    // A colour whose alpha is below 255 is written in the #AARRGGBB form.
    EXPECT_EQ(ToolsRichText::toStyledText({translucent}), "<font color=\"#80102030\">a</font>");
}
