#include <QImage>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/libs/zarvin_core/tools/tools_rich_text.h"
#include "app/singletons/text_style_value.h"
#include "promo_services.h"
#include "ui/ui_fixture.h"
#include "views/promo/widget_promo_name_model.h"
#include "views/views_qml.h"
#include "views/widgets/text_fitting.h"

namespace {
class PromoNameTest : public RootFrameTest {
protected:
    void SetUp() override {
        registerPromoServices(cacheDir.path());
        registerViewsQml();
        RootFrameTest::SetUp();
        window()->showNormal();
    }
    auto pushPage() {
        auto pushed = capture(AppUi::navigatorKey()->push(fixturePage("PromoNamePage.qml")));
        resizeTo(1024, 768);
        settle();
        return pushed;
    }
    static qreal naturalWidth(const QString& text, const QFont& font) {
        return TextFitting::layout(text, font, 100000, Qt::AlignLeft, 0).widestLine;
    }
    static void collect(QQuickItem* item, const char* name, QList<QQuickItem*>& out) {
        if (item->objectName() == QLatin1String(name)) out.push_back(item);
        for (auto* child : item->childItems()) collect(child, name, out);
    }

    QTemporaryDir cacheDir;
};

QList<TextRun> runsOf(const QStringList& texts) {
    QList<TextRun> runs;
    for (const QString& text : texts)
        runs.push_back({text, TextItemType::text, {}, QColor(Qt::white), false});
    return runs;
}
}  // namespace

// Qt's styled-text parser draws the characters that drawnText gives, so a layout of those measures
// what is drawn: no blank is collapsed or dropped and U+00A0 does not break.
TEST_F(PromoNameTest, AStyledTextDrawsTheCharactersThatAreMeasured) {
    auto pushed = pushPage();
    QQuickItem* page = find("promoNamePage");
    QQuickItem* styled = find("styledUnderTest");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(styled, nullptr);
    QFont font;
    font.setPixelSize(40);
    page->setProperty("styledFont", font);
    const QList<QStringList> cases = {
        {"a  b"},     {"  a"},       {"a\n   b"},    {"a\u00A0\u00A0b"}, {"a \t b"},
        {"a ", " b"}, {"x\u00A0 y"}, {"a <b>&amp;"}, {"a  ", "\nb"},
    };
    for (const QStringList& texts : cases) {
        const QList<TextRun> runs = runsOf(texts);
        page->setProperty("styledText", ToolsRichText::toStyledText(runs));
        processEvents();
        const auto measured =
            TextFitting::layout(ToolsRichText::drawnText(runs), font, 100000, Qt::AlignLeft, 0);
        const QString shown = texts.join("|").toHtmlEscaped();
        EXPECT_EQ(styled->property("lineCount").toInt(), measured.lineCount) << shown.toStdString();
        EXPECT_NEAR(styled->implicitWidth(), measured.widestLine, 1) << shown.toStdString();
    }
}

// The rounded box behind a colour-tagged word lies on the word's glyphs, also after a double blank
// (the one a hidden part leaves), at a line's start and after a no-break space where the line wraps.
TEST_F(PromoNameTest, AHighlightBoxLiesOnItsGlyphs) {
    auto pushed = pushPage();
    QQuickItem* page = find("promoNamePage");
    ASSERT_NE(page, nullptr);
    struct Case {
        QString name;
        QString widthOf;  // the name's box: this text's natural width plus `extra`
        qreal extra;
    };
    const Case cases[] = {
        {"Скидка !hide!скрыто!hide! @GENERAL@дня@GENERAL@", "Скидка  дня", 200},
        {"Кофе\n   @GENERAL@дня@GENERAL@", "Кофе   дня", 200},
        // "чай" and "сок" stay together, so "чай" leaves the first line.
        {"Кофе чай\u00A0@GENERAL@сок@GENERAL@", "Кофе чай\u00A0сок", -4},
    };
    for (const Case& c : cases) {
        const QFont font = TextStyleValue::of(WidgetPromoNameModel::nameStyle(c.name)).font;
        const bool upper = di.get<ServiceZarvinDesign>()->designConfig().isDefaultUpperCase();
        page->setProperty("nameWidth", naturalWidth(upper ? c.widthOf.toUpper() : c.widthOf, font) + c.extra);
        page->setProperty("name", c.name);
        settle(200);
        const QImage shot = window()->grabWindow();
        QList<QQuickItem*> boxes;
        collect(window()->contentItem(), "promoNameHighlight", boxes);
        ASSERT_EQ(boxes.size(), 1) << c.name.toStdString();
        const QRect box =
            boxes[0]->mapRectToScene(QRectF(0, 0, boxes[0]->width(), boxes[0]->height())).toRect();
        // White glyphs over the box's colour and the black page; a few columns either side are looked at.
        constexpr int around = 4;
        int inkLeft = INT_MAX, inkRight = INT_MIN;
        for (int y = std::max(box.top() + 1, 0); y < std::min(box.bottom(), shot.height()); ++y) {
            for (int x = std::max(box.left() - around, 0);
                 x <= std::min(box.right() + around, shot.width() - 1); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        ASSERT_LE(inkLeft, inkRight) << "no glyphs in the box of " << c.name.toStdString();
        // The box starts 6 before its text and ends 6 after it; glyphs keep a little side room.
        EXPECT_GE(inkLeft, box.left()) << c.name.toStdString();
        EXPECT_LE(inkRight, box.right()) << c.name.toStdString();
        EXPECT_LE(inkLeft - box.left(), 12) << c.name.toStdString();
        EXPECT_LE(box.right() - inkRight, 12) << c.name.toStdString();
    }
}
