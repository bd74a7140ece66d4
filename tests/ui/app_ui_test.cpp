#include "app/app_ui.h"

#include <QFile>

#include "ui/ui_fixture.h"

class AppUiTest : public RootFrameTest {};

TEST_F(AppUiTest, TheRootShowsTheHomePageFullScreenWithTheOverlayAboveIt) {
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->visibility(), QWindow::FullScreen);
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->isVisible());
    EXPECT_EQ(AppUi::navigatorKey()->routeNames(), QStringList{"TestPage"});
    EXPECT_EQ(progress().navigator()->routeNames(), QStringList{"/"});
    EXPECT_NE(find("designOverlaySlot"), nullptr);
    EXPECT_GE(builds, 1);
    EXPECT_EQ(window()->activeFocusItem(), find("testInput"));
}

TEST_F(AppUiTest, AResizeRebuildsTheFrame) {
    const int before = builds;
    window()->showNormal();
    window()->resize(640, 480);
    processEvents();
    EXPECT_GT(builds, before);
}

TEST_F(AppUiTest, TheApplicationLooksLikeItsOwnProgressDialog) {
    progress().setLook(&AppUi::buildProgressDialog);
    progress().show();
    settle();
    EXPECT_EQ(progress().shownRoute()->source(), AppUi::buildProgressDialog().source);
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Lumeno/App/AppProgressDialog.qml")));
    saveScreenshot(QStringLiteral("app_progress.png"));
}
