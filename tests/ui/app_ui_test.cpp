/*
 * Tests the application's root frame, which the fixture builds full screen over the views' routes.
 * Each test checks one behaviour: layout, rebuilds on resize, the progress dialog's look and the
 * save dialog. The last test skips the fixture and starts the application itself, so it registers
 * its own services in di and resets them at the end.
 */
#include "app/app_ui.h"

#include <QFile>
#include <QScreen>

#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "await.h"
#include "design_services.h"
#include "platform/save_file_dialog.h"
#include "ui/ui_fixture.h"
#include "views/views_setup.h"

// With the views' routes, the test page standing for their home screen.
class AppUiTest : public RootFrameTest {
protected:
    // setupViews runs before the base SetUp, so the frame is built with the views' routes already
    // in place.
    void SetUp() override {
        setupViews();
        RootFrameTest::SetUp();
    }
};

TEST_F(AppUiTest, TheRootShowsTheHomePageFullScreenWithTheOverlayAboveIt) {
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->visibility(), QWindow::FullScreen);
    ASSERT_NE(window()->screen(), nullptr);
    EXPECT_EQ(window()->geometry(), window()->screen()->geometry());
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->isVisible());
    // The main navigator holds only the home route, while the progress navigator sits at its root
    // route "/".
    EXPECT_EQ(AppUi::navigatorKey()->routeNames(), QStringList{"ScreenHome"});
    EXPECT_EQ(progress().navigator()->routeNames(), QStringList{"/"});
    EXPECT_NE(find("designOverlaySlot"), nullptr);
    // Made at the screen's size: built once, with no first layout at another size.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(window()->activeFocusItem(), find("testInput"));
}

TEST_F(AppUiTest, AResizeRebuildsTheFrame) {
    const int before = builds;
    // The window leaves full screen before the resize. The test only needs the build count to
    // grow, not a given number of rebuilds.
    window()->showNormal();
    window()->resize(640, 480);
    processEvents();
    EXPECT_GT(builds, before);
}

TEST_F(AppUiTest, TheApplicationLooksLikeItsOwnProgressDialog) {
    progress().setLook(&AppUi::buildProgressDialog);
    progress().show();
    settle();
    // The shown route's source must be the one buildProgressDialog itself returns, so the look in
    // use is the application's own.
    EXPECT_EQ(progress().shownRoute()->source(), AppUi::buildProgressDialog().source);
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Lumeno/App/AppProgressDialog.qml")));
    // The design kit's indicator, as the views' table names it.
    EXPECT_EQ(progress().shownRoute()->properties().value("indicator").toUrl(),
              AppRoutes::find(AppRoutes::progressIndicator)->page);
    QQuickItem* indicator = find("progressIndicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->property("source").toUrl(), AppRoutes::find(AppRoutes::progressIndicator)->page);
    // A non-null item shows the indicator's page was loaded, not just named.
    EXPECT_NE(indicator->property("item").value<QObject*>(), nullptr);
    saveScreenshot(QStringLiteral("app_progress.png"));
}

TEST_F(AppUiTest, TheSaveDialogOpensOverTheWindowAndACancelAnswersNone) {
    // The outer optional records whether the callback ran at all, and the inner one whether it
    // gave a path. After reject, the first holds a value and the second is empty.
    std::optional<std::optional<QString>> answer;
    SaveFileDialog::instance().getSavePath(QStringLiteral("Сохранить"), QStringLiteral("logs.txt"),
                                           [&answer](std::optional<QString> path) { answer = path; });
    processEvents();
    EXPECT_FALSE(answer.has_value());
    QObject* dialog = nullptr;
    // The dialog is found among the window's children by a class name containing FileDialog; if
    // several match, the last one wins.
    for (QObject* child : window()->children()) {
        if (QString::fromLatin1(child->metaObject()->className()).contains(QLatin1String("FileDialog")))
            dialog = child;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Сохранить"));
    EXPECT_TRUE(dialog->property("selectedFile").toUrl().toLocalFile().endsWith(QLatin1String("/logs.txt")));
    QMetaObject::invokeMethod(dialog, "reject");
    processEvents();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

// Starts the real application rather than the fixture's frame, so it needs its own crash reporter
// and services, and it waits up to 60 seconds for the home screen.
TEST(AppUiDefault, WithTheViewsScreenHomeIsTheHomePage) {
    RecordingCrashReporting crashReporting;
    setupViews();
    registerDesignServices();
    di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
    di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    AppUi::start();
    QQuickWindow* window = AppUi::window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return findItem(window->contentItem(), "screenHome") != nullptr; }, 60000));
    EXPECT_EQ(AppUi::navigatorKey()->routeNames(), QStringList{"ScreenHome"});
    // The first breadcrumb recorded must be the navigation to the home screen.
    EXPECT_EQ(crashReporting.breadcrumbs.value(0), "navigation: ScreenHome");
    const QByteArray dir = qgetenv("LUMENO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) window->grabWindow().save(QString::fromUtf8(dir) + QStringLiteral("/home.png"));
    AppUi::stop();
    // di.reset drops the registrations made above, so later tests start without them.
    di.reset();
}
