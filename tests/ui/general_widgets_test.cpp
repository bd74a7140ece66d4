#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/services/service_display_scale.h"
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
        QQuickItem* item = find(objectName);
        if (!item) return QStringLiteral("<no item>");
        const QImage shot = window()->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRect pixels(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                           qRound(area.height() * ratio));
        const QString file = dir.filePath(QString::fromLatin1(objectName) + QStringLiteral(".png"));
        shot.copy(pixels).save(file);
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        zbar.waitForFinished(20000);
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }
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
        EXPECT_EQ(decode(c.tile), QString::fromUtf8(c.data));
    }
    saveScreenshot(QStringLiteral("general_widgets_codes.png"));
}

TEST_F(GeneralWidgetsTest, IndicatorsByPageCount) {
    EXPECT_EQ(find("indicator1")->width(), 0);
    EXPECT_FALSE(findItem(find("indicator1"), "indicatorDots")->isVisible());
    QQuickItem* five = find("indicator5");
    EXPECT_TRUE(findItem(five, "indicatorDots")->isVisible());
    // Five dots of 10, four gaps of 5 and 5 all round.
    EXPECT_DOUBLE_EQ(five->width(), 5 * 10 + 4 * 5 + 10);
    EXPECT_DOUBLE_EQ(five->height(), 20);
    QQuickItem* six = find("indicator6");
    EXPECT_TRUE(findItem(six, "indicatorTextBox")->isVisible());
    EXPECT_EQ(findItem(six, "indicatorText")->property("text").toString(), QStringLiteral("1 / 6"));
    EXPECT_DOUBLE_EQ(six->width(), 50);
    EXPECT_DOUBLE_EQ(six->height(), 20);
}

TEST_F(GeneralWidgetsTest, TheCounterCountsFromItsPreviousValue) {
    QQuickItem* counter = find("counter");
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral("100 ₽"));
    find("generalWidgetsPage")->setProperty("counterValue", 2500);
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral("100 ₽"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return counter->property("text").toString() != QStringLiteral("100 ₽"); }));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return counter->property("text").toString() == QStringLiteral("2 500 ₽"); }));
}

TEST_F(GeneralWidgetsTest, Gallery) {
    if (qEnvironmentVariableIsEmpty("LUMENO_SCREENSHOT_DIR")) GTEST_SKIP() << "screenshots only";
    const QSize sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    const char* designs[][2] = {{"basic", "light"},   {"basic", "dark"},   {"classic", "dark"},
                                {"classic", "light"}, {"modern", "light"}, {"modern", "dark"}};
    for (const QSize& size : sizes) {
        resizeTo(size.width(), size.height());
        settle(300);
        for (const auto& design : designs) {
            setDesign(design[0], design[1]);
            saveScreenshot(QStringLiteral("general_widgets_%1_%2_%3x%4.png")
                               .arg(QLatin1String(design[0]), QLatin1String(design[1]))
                               .arg(size.width())
                               .arg(size.height()));
        }
    }
}
