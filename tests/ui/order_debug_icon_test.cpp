
/*
 * Drives the home screen in service mode to check that the debug icon opens the debug panel only
 * after the PIN the fixture sets. The fixture fixes the expected PIN and the window size, and
 * offers helpers that reveal the hidden service icons and type a PIN into the dialog. The test
 * pushes the home screen with a three-line context, tries a wrong PIN and pops back to the
 * starting stack depth, then repeats with the right PIN and expects the panel on top.
 */
#include "app/services/service_app_context.h"
#include "await.h"
#include "json_fixture.h"
#include "ui/home_frame_test.h"

namespace {
// The home screen in service mode: the order view's debug icon asks for the PIN, then opens the panel.
class OrderDebugIcon : public HomeFrameTest {
protected:
    // The only PIN the dialog should accept; the test's first attempt uses a different code on
    // purpose.
    QString settingsPin() const override { return QStringLiteral("4321"); }
    void SetUp() override {
        HomeFrameTest::SetUp();
        resizeTo(1024, 768);
    }

    // A double tap toggles the icons (their 5 s run on virtual time here).
    bool showServiceIcons() {
        QQuickItem* icon = find("debugIcon");
        // Returns at once when the icons still show from an earlier tap, since another double tap
        // would toggle them off again.
        if (icon && icon->isVisible()) return true;
        QTest::mouseDClick(window(), Qt::LeftButton, {}, QPoint(300, 400));
        settle(300);
        icon = find("debugIcon");
        return icon && icon->isVisible();
    }
    void enterPin(const char* code) {
        ASSERT_NE(find("dialogSettingsPin"), nullptr);
        typeText(code);
        settle(100);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(find("pinButton")));
        settle();
    }
};
}  // namespace

TEST_F(OrderDebugIcon, TheDebugIconOpensThePanelAfterTheRightPin) {
    auto* navigator = AppUi::navigatorKey();
    di.get<ServiceAppContext>()->setContext(AppContext::fromJson(jsonFixture("context_three_lines")));
    RoutePage home;
    home.source = QUrl(QStringLiteral("qrc:/Lumeno/Views/ScreenHome.qml"));
    spawn([](RoutePage page) -> Task<void> { co_await AppUi::navigatorKey()->push(page); }(home));
    settle();
    ASSERT_NE(find("screenHome"), nullptr);
    // Stack depth with the home screen on top; after the wrong PIN and one pop the stack must be
    // back at this depth.
    const int base = navigator->count();

    ASSERT_TRUE(showServiceIcons());
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(find("debugIcon")));
    settle();
    enterPin("1111");
    EXPECT_NE(navigator->top()->name(), "ScreenDebug");
    navigator->pop();
    settle(300);
    EXPECT_EQ(navigator->count(), base);

    ASSERT_TRUE(showServiceIcons());
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(find("debugIcon")));
    settle();
    enterPin("4321");
    EXPECT_EQ(navigator->top()->name(), "ScreenDebug");
    EXPECT_NE(find("screenDebug"), nullptr);
    saveScreenshot(QStringLiteral("order_debug_icon_panel.png"));
}
