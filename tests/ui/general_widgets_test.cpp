/*
 * Tests general widgets on a fixture page: drawn codes read back through zbarimg from window
 * grabs, page indicators by page count and design, and a counter's text. SetUp pushes the page
 * after a settle at 1024 by 768 and holds the push result in pushed. Code crops go to a per-test
 * temporary directory.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/services/service_display_scale.h"
#include "await.h"
#include "design_services.h"
#include "ui/ui_fixture.h"
#include "views/views_qml.h"

namespace {

class GeneralWidgetsTest : public RootFrameTest {
protected:
    void SetUp() override {
        registerDesignServices();
        registerViewsQml();
        RootFrameTest::SetUp();
        window()->showNormal();
        resizeTo(1024, 768);
        settle(300);
        pushed = capture(AppUi::navigatorKey()->push(fixturePage("GeneralWidgetsPage.qml")));
        settle();
        ASSERT_NE(find("generalWidgetsPage"), nullptr);
    }
    // What zbarimg reads in one item's part of the window.
    QString decode(const char* objectName) {
        // A missing item yields "<no item>", so the comparison fails with a readable value instead
        // of dereferencing null.
        QQuickItem* item = find(objectName);
        if (!item) return QStringLiteral("<no item>");
        const QImage shot = window()->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // Scene coordinates are multiplied by the grab's device pixel ratio to get image pixels.
        // At ratio 2, an item at 10,20 of size 100 by 50 becomes the rect 20,40,200,100.
        const QRect pixels(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                           qRound(area.height() * ratio));
        const QString file = dir.filePath(QString::fromLatin1(objectName) + QStringLiteral(".png"));
        shot.copy(pixels).save(file);
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        // If zbarimg reads no code, its output is empty and the comparison fails.
        zbar.waitForFinished(20000);
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }
    // Sets preset and colour theme together, then settles 100 ms so the widgets redraw before a
    // grab.
    void setDesign(const char* preset, const char* theme) {
        const auto design = di.get<ServiceZarvinDesign>();
        design->setDesignConfigType(QString::fromLatin1(preset));
        design->setDesignConfigColor(QString::fromLatin1(theme));
        settle(100);
    }

    std::shared_ptr<std::optional<RouteResult>> pushed;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(GeneralWidgetsTest, TheDrawnCodesReadBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "no zbarimg";
    struct Case {
        const char* tile;
        const char* data;
    } cases[] = {
        {"qrTile", "https://lumeno.example/guest?id=42"},
        {"cyrillicTile", "Здравствуйте, гость №7"},
        {"eanTile", "4006381333931"},
        {"fallbackTile", "12345"},  // refused by EAN-13: drawn as QR
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        // Both sides are UTF-8, so the Cyrillic case compares the text as drawn.
        EXPECT_EQ(decode(c.tile), QString::fromUtf8(c.data));
    }
    saveScreenshot(QStringLiteral("general_widgets_codes.png"));
}

TEST_F(GeneralWidgetsTest, IndicatorsByPageCount) {
    // With one page, the indicator takes no width and hides its dots.
    EXPECT_EQ(find("indicator1")->width(), 0);
    EXPECT_FALSE(findItem(find("indicator1"), "indicatorDots")->isVisible());
    QQuickItem* five = find("indicator5");
    EXPECT_TRUE(findItem(five, "indicatorDots")->isVisible());
    // Five dots of 10, four gaps of 5 and 5 all round.
    EXPECT_DOUBLE_EQ(five->width(), 5 * 10 + 4 * 5 + 10);
    EXPECT_DOUBLE_EQ(five->height(), 20);
    // Six pages switch from dots to a "1 / 6" text box of 50 by 20.
    QQuickItem* six = find("indicator6");
    EXPECT_TRUE(findItem(six, "indicatorTextBox")->isVisible());
    EXPECT_EQ(findItem(six, "indicatorText")->property("text").toString(), QStringLiteral("1 / 6"));
    EXPECT_DOUBLE_EQ(six->width(), 50);
    EXPECT_DOUBLE_EQ(six->height(), 20);
}

TEST_F(GeneralWidgetsTest, TheCounterCountsFromItsPreviousValue) {
    QQuickItem* counter = find("counter");
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral("100 ₽"));
    // Right after the value changes, the text still shows the old amount. It then moves off 100 ₽
    // and ends at 2 500 ₽, each step within kEventWaitMs.
    find("generalWidgetsPage")->setProperty("counterValue", 2500);
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral("100 ₽"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return counter->property("text").toString() != QStringLiteral("100 ₽"); }, kEventWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return counter->property("text").toString() == QStringLiteral("2 500 ₽"); }, kEventWaitMs));
}

// The indicators in every variant and theme on three screens, read from the window: the variant's
// colours at the box, the current dot and another dot, and the design sizes, which no screen scales.
TEST_F(GeneralWidgetsTest, IndicatorsDrawTheirVariantsColoursAtDesignSizeOnEveryScreen) {
    // Expected colours per preset and theme, compared on red, green and blue only.
    struct Case {
        const char* preset;
        const char* theme;
        QRgb box, current;
        std::optional<QRgb> other;  // the centre of another dot where it is wide enough to read
        // otherSize is the width of the dots other than the current one.
        double otherSize;
        QRgb text;
    } cases[] = {
        {"basic", "light", 0x101010, 0xFEC001, 0x101010, 10, 0xFEFEFE},
        {"basic", "dark", 0x202020, 0xD4A000, 0x202020, 10, 0xD8D8D8},
        {"classic", "dark", 0x080808, 0xD1B155, 0x5B5B5B, 10, 0xF8F8F8},   // D8D8D8 at 102 of 255
        {"classic", "light", 0xF8F8F8, 0x977C2C, 0xA8A8A8, 10, 0x080808},  // 303030 at 102 of 255
        {"modern", "light", 0x000000, 0xFFDC60, std::nullopt, 6, 0xF0F0F0},
        {"modern", "dark", 0x202020, 0xCB552A, std::nullopt, 6, 0xF0F0F0},
    };
    const QSize sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    for (const QSize& size : sizes) {
        resizeTo(size.width(), size.height());
        settle(300);
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3x%4")
                             .arg(QLatin1String(c.preset), QLatin1String(c.theme))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            setDesign(c.preset, c.theme);
            const QImage shot = window()->grabWindow();
            // Samples the grab at an item point: the point is mapped to the scene, scaled by the
            // pixel ratio and floored, and the alpha is masked off.
            const auto drawn = [&](QQuickItem* item, qreal x, qreal y) {
                const QPointF at = item->mapToScene(QPointF(x, y)) * shot.devicePixelRatio();
                return shot.pixelColor(qFloor(at.x()), qFloor(at.y())).rgb() & 0xFFFFFF;
            };
            // Each channel may differ from the expected colour by up to 2.
            const auto near = [](QRgb drawnColour, QRgb expected) {
                return std::abs(qRed(drawnColour) - qRed(expected)) <= 2 &&
                       std::abs(qGreen(drawnColour) - qGreen(expected)) <= 2 &&
                       std::abs(qBlue(drawnColour) - qBlue(expected)) <= 2;
            };

            // Five dots, the third current: 5 all round and 5 between.
            QQuickItem* five = find("indicator5");
            // The current dot is 10 wide and the other four are otherSize, with 5 of padding on
            // each side and 5 between dots. That gives 10+10+40+20 = 80 for size 10 and
            // 10+10+24+20 = 64 for size 6.
            EXPECT_DOUBLE_EQ(five->width(), 10 + 10 + 4 * c.otherSize + 4 * 5);
            EXPECT_DOUBLE_EQ(five->height(), 20);
            // y 2 lies in the top padding above the dots, so the box colour shows there.
            EXPECT_PRED2(near, drawn(five, five->width() / 2, 2), c.box);
            // The third dot's centre is 5 of padding, then two dots with their gaps, then half the
            // 10-wide current dot: 5+2*(10+5)+5 = 40, or 32 with dots of 6.
            const qreal currentCentre = 5 + 2 * (c.otherSize + 5) + 5;
            EXPECT_PRED2(near, drawn(five, currentCentre, 10), c.current);
            // The first dot's centre, read only where its width lets a pixel land inside it.
            if (c.other) EXPECT_PRED2(near, drawn(five, 5 + c.otherSize / 2, 10), *c.other);

            // Six pages: "1 / 6" on a box 50 by 20.
            QQuickItem* six = find("indicator6");
            EXPECT_DOUBLE_EQ(six->width(), 50);
            EXPECT_DOUBLE_EQ(six->height(), 20);
            // y 1 is near the top of the text box, away from the text.
            EXPECT_PRED2(near, drawn(six, 25, 1), c.box);
            QQuickItem* text = findItem(six, "indicatorText");
            EXPECT_EQ(text->property("text").toString(), QStringLiteral("1 / 6"));
            // The text colour is read from the property rather than from pixels, and must match
            // exactly.
            EXPECT_EQ(text->property("color").value<QColor>().rgb() & 0xFFFFFF, c.text);
            saveScreenshot(QStringLiteral("general_widgets_%1_%2_%3x%4.png")
                               .arg(QLatin1String(c.preset), QLatin1String(c.theme))
                               .arg(size.width())
                               .arg(size.height()));
        }
    }
}
