#include <QJSEngine>
#include <QProcess>

#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "await.h"
#include "private_x.h"
#include "support/debug/debug_payload.h"
#include "ui/ui_fixture.h"
#include "views_services.h"

namespace {

// A held press and a drag need a window system that delivers the pointer as a user moves it: each test
// runs on a private Xvfb, where xdotool moves the pointer. Pointer delivery does not depend on the
// renderer, and the software one runs no GL driver: under the sanitizers Mesa's JIT deadlocks their
// unwinder (libgcc's lock, taken again from malloc), and the leak checker cannot trace Mesa's memory
// once its driver is unloaded.
void runOnPrivateXSoftware() {
    QProcessEnvironment software;
    software.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    runOnPrivateX(QSize(1280, 1024), software);
}

// xdotool on this process's X server; true when it ended with status 0.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The service's debug overlay over a page, in a real window with the pointer moved by xdotool.
class DebugOverlayWindow : public RootFrameTest {
protected:
    void SetUp() override {
        if (!onPrivateX()) return;
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        registerViewsServices();
        RootFrameTest::SetUp();
        window()->showNormal();
        resizeTo(1024, 768);
        di.get<ServiceZarvinDebug>()->setUseInstallationSource();
        di.get<ServiceZarvinDebug>()->setDebugEnabled(true);
        spawn([]() -> Task<void> {
            co_await AppUi::navigatorKey()->push(fixturePage("DebugOverlayPage.qml"));
        }());
        settle();
        overlay = find("debugOverlay");
        ASSERT_NE(overlay, nullptr);
        icon = find("debugOverlayIcon");
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->isVisible());
        ASSERT_EQ(navigator()->count(), 2);
    }
    void TearDown() override {
        if (onPrivateX()) RootFrameTest::TearDown();
    }

    ToolsNavigator* navigator() const { return AppUi::navigatorKey(); }

    // The overlay's tap callback: a function that gives `payload`.
    void giveOnTap(const QVariant& payload) {
        QJSEngine* engine = qjsEngine(overlay);
        ASSERT_NE(engine, nullptr);
        const QJSValue giving =
            engine->evaluate(QStringLiteral("(function(payload) { return function() { return payload } })"));
        overlay->setProperty("debugTap", QVariant::fromValue(giving.call({engine->toScriptValue(payload)})));
    }
    static DebugPayload samplePayload() {
        DebugPayload payload(QStringLiteral("ScreenHomeState"));
        payload.put(QStringLiteral("terminalId"), QStringLiteral("local-1"));
        return payload;
    }

    QPoint onScreen(QPoint scene) const { return window()->mapToGlobal(scene); }
    QStringList pointerTo(QPoint scene) const {
        const QPoint at = onScreen(scene);
        return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    }
    void tap(QQuickItem* item) {
        ASSERT_TRUE(xdotool(pointerTo(centreOf(item)) << QStringLiteral("click") << QStringLiteral("1")));
        settle(300);
    }
    // Held past the long-press time while the window goes on handling events.
    void longPress(QQuickItem* item) {
        ASSERT_TRUE(xdotool(pointerTo(centreOf(item)) << QStringLiteral("mousedown") << QStringLiteral("1")));
        QTest::qWait(1500);
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        settle(300);
    }
    void dragLeft(QQuickItem* item, int distance) {
        const QPoint from = centreOf(item);
        ASSERT_TRUE(xdotool(pointerTo(from) << QStringLiteral("mousedown") << QStringLiteral("1")));
        for (int moved = 10; moved <= distance; moved += 10) {
            ASSERT_TRUE(xdotool(pointerTo(from - QPoint(moved, 0))));
            QTest::qWait(30);
        }
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        settle(300);
    }

    QQuickItem* overlay = nullptr;
    QQuickItem* icon = nullptr;
};

}  // namespace

TEST_F(DebugOverlayWindow, ATapOpensTheDataPageOfThePayloadTheCallbackGivesAndNothingWithout) {
    if (!onPrivateX()) return runOnPrivateXSoftware();
    tap(icon);  // no callback
    EXPECT_EQ(navigator()->count(), 2);
    giveOnTap(QVariant());
    tap(icon);
    EXPECT_EQ(navigator()->count(), 2);

    giveOnTap(QVariant::fromValue(samplePayload()));
    tap(icon);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator()->count() == 3; }, kEventWaitMs));
    EXPECT_EQ(navigator()->top()->transition(), ToolsRoute::Transition::Fade);
    EXPECT_EQ(navigator()->top()->properties().value(QStringLiteral("payload")).value<DebugPayload>().owner(),
              QStringLiteral("ScreenHomeState"));
    settle();
    ASSERT_NE(find("screenDebugData"), nullptr);
    EXPECT_TRUE(find("screenDebugData")->isVisible());
    // Its back arrow closes it alone.
    tap(find("debugDataBack"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator()->count() == 2; }, kEventWaitMs));
    settle(300);
    EXPECT_EQ(navigator()->count(), 2);
}

TEST_F(DebugOverlayWindow, ALongPressOpensTheDebugPanelAndNoDataPage) {
    if (!onPrivateX()) return runOnPrivateXSoftware();
    giveOnTap(QVariant::fromValue(samplePayload()));
    longPress(icon);
    // The panel's page is pushed from a coroutine: wait for it rather than for a fixed time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator()->top()->name() == "ScreenDebug"; }, kEventWaitMs))
        << navigator()->top()->name().toStdString();
    settle();
    EXPECT_EQ(navigator()->count(), 3);
    // "Логи": the log viewer with its three filter words.
    QQuickItem* logs = find("screenDebugLogs");
    ASSERT_NE(logs, nullptr);
    tap(logs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator()->top()->name() == "ScreenLogs"; }, kEventWaitMs))
        << navigator()->top()->name().toStdString();
    EXPECT_EQ(navigator()->top()->properties().value("filters").toStringList(),
              (QStringList{"Request", "ToolsStorage", ""}));
}

TEST_F(DebugOverlayWindow, ADragHidesTheIconForGood) {
    if (!onPrivateX()) return runOnPrivateXSoftware();
    giveOnTap(QVariant::fromValue(samplePayload()));
    const QPoint where = centreOf(icon);
    dragLeft(icon, 60);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(navigator()->count(), 2);  // the drag was no tap
    // Where it stood, a tap reaches the page, not the icon.
    ASSERT_TRUE(xdotool(pointerTo(where) << QStringLiteral("click") << QStringLiteral("1")));
    settle(300);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(navigator()->count(), 2);
}
