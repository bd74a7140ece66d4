#include "support/tools/tools_progress_indicator.h"

#include "ui/ui_fixture.h"

using namespace std::chrono_literals;

namespace {
// The indicator with its outer navigator built, not drawn.
struct Overlay {
    Overlay() { indicator.build({QUrl(QStringLiteral("qrc:/frame.qml")), {}, {}}); }
    ToolsNavigator& outer() { return *indicator.navigator(); }
    VirtualClock clock;
    ToolsProgressIndicator indicator;
};
}  // namespace

TEST(ToolsProgressIndicator, OneRouteForAllRequestsGoingHideDelayAfterTheLast) {
    Overlay o;
    const auto first = o.indicator.show();
    ToolsRoute* route = o.indicator.shownRoute();
    const auto second = o.indicator.show();
    ASSERT_NE(route, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(o.indicator.shownRoute(), route);
    EXPECT_EQ(o.outer().routeNames(), (QStringList{"/", "ToolsProgressIndicatorRoute"}));
    EXPECT_FALSE(route->opaque());

    o.indicator.hide(first);
    o.clock.advance(100ms);
    EXPECT_EQ(o.indicator.shownRoute(), route);
    EXPECT_EQ(o.outer().count(), 2);

    o.indicator.hide(second);
    o.clock.advance(99ms);
    EXPECT_EQ(o.outer().count(), 2);
    o.clock.advance(1ms);
    EXPECT_EQ(o.indicator.shownRoute(), nullptr);
    EXPECT_EQ(o.outer().routeNames(), QStringList{"/"});
}

TEST(ToolsProgressIndicator, AShowWithinTheHideDelayKeepsTheSameRoute) {
    Overlay o;
    const auto first = o.indicator.show();
    ToolsRoute* route = o.indicator.shownRoute();
    o.indicator.hide(first);
    o.clock.advance(60ms);
    const auto second = o.indicator.show();
    o.clock.advance(40ms);
    EXPECT_EQ(o.indicator.shownRoute(), route);
    EXPECT_EQ(o.outer().count(), 2);
    o.indicator.hide(second);
    o.clock.advance(100ms);
    EXPECT_EQ(o.outer().count(), 1);
}

TEST(ToolsProgressIndicator, BackCancelsOnlyTheOldestCancellableRequest) {
    Overlay o;
    QStringList cancelled;
    o.indicator.show(true, [&] { cancelled << "first"; });
    o.indicator.show(true, [&] { cancelled << "second"; });
    ToolsRoute* route = o.indicator.shownRoute();

    EXPECT_TRUE(o.outer().back(route));
    EXPECT_EQ(cancelled, QStringList{"first"});  // at once
    EXPECT_EQ(o.outer().top(), route);           // the back action never closes the route itself
    o.clock.advance(100ms);
    EXPECT_EQ(o.indicator.pending().size(), 1u);
    EXPECT_EQ(o.outer().top(), route);

    o.outer().back(route);
    EXPECT_EQ(cancelled, (QStringList{"first", "second"}));
    o.clock.advance(99ms);
    EXPECT_EQ(o.outer().top(), route);
    o.clock.advance(1ms);
    EXPECT_EQ(o.indicator.shownRoute(), nullptr);
}

TEST(ToolsProgressIndicator, ANonCancellableOldestRequestBlocksTheBackAction) {
    Overlay o;
    int cancels = 0;
    const auto blocking = o.indicator.show(false, [&] { ++cancels; });
    o.indicator.show(true, [&] { ++cancels; });
    ToolsRoute* route = o.indicator.shownRoute();
    o.outer().back(route);
    o.clock.advance(1s);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(o.indicator.pending().size(), 2u);

    // Once the blocking one is gone, the next oldest may be cancelled.
    o.indicator.hide(blocking);
    o.clock.advance(100ms);
    o.outer().back(route);
    EXPECT_EQ(cancels, 1);
    o.clock.advance(100ms);  // the cancelled request is hidden in its turn
    EXPECT_TRUE(o.indicator.pending().empty());
    EXPECT_EQ(o.indicator.shownRoute(), nullptr);
}

TEST(ToolsProgressIndicator, AShowBeforeTheFrameWaitsForTheNextUpdate) {
    VirtualClock clock;
    ToolsProgressIndicator indicator;
    indicator.show();
    ToolsNavigator* outer = indicator.build({QUrl(QStringLiteral("qrc:/frame.qml")), {}, {}});
    EXPECT_EQ(indicator.shownRoute(), nullptr);
    EXPECT_EQ(outer->count(), 1);

    // A hide of a key that is not pending still updates the overlay.
    indicator.hide(12345);
    clock.advance(100ms);
    EXPECT_NE(indicator.shownRoute(), nullptr);
    EXPECT_EQ(outer->count(), 2);
}

// A hide still in its delay ends with the indicator: nothing of it is left waiting on a clock that
// will not reach the delay's end (the sanitizer build's leak checker sees what is).
TEST(ToolsProgressIndicator, AHideInItsDelayEndsWithTheIndicator) {
    auto o = std::make_unique<Overlay>();
    o->indicator.hide(o->indicator.show());
    o->clock.advance(99ms);
    EXPECT_EQ(o->indicator.pending().size(), 1u);
    o.reset();
}

TEST(ToolsProgressIndicator, TheLookIsReadForEachNewRoute) {
    Overlay o;
    int looks = 0;
    o.indicator.setLook([&looks] {
        ++looks;
        return RoutePage{QUrl(QStringLiteral("qrc:/look.qml")), {}, {}};
    });
    const auto a = o.indicator.show();
    o.indicator.show();
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(o.indicator.shownRoute()->source(), QUrl(QStringLiteral("qrc:/look.qml")));
    EXPECT_EQ(o.indicator.shownRoute()->duration(), 500);
    (void)a;
}

// The overlay on screen: nothing beneath it gets input; Escape reaches only the overlay.
class ProgressOverlayTest : public RootFrameTest {};

TEST_F(ProgressOverlayTest, InputWhileTheOverlayIsUpReachesNothingBelow) {
    typeText("ab");
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(page()));
    ASSERT_EQ(page()->property("typed").toString(), QStringLiteral("ab"));
    ASSERT_EQ(page()->property("taps").toInt(), 1);

    int cancels = 0;
    const auto key = progress().show(true, [&cancels] { ++cancels; });
    toasts().showError(QStringLiteral("под оверлеем"));
    settle();
    saveScreenshot(QStringLiteral("progress.png"));

    typeText("cd");
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(page()));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(find("toastBody")));
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(5, window()->height() - 5));
    processEvents();
    EXPECT_EQ(page()->property("typed").toString(), QStringLiteral("ab"));
    EXPECT_EQ(page()->property("taps").toInt(), 1);
    EXPECT_EQ(toasts().count(), 1);

    // Escape goes to the overlay: it cancels the request, the page keeps its routes.
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(AppUi::navigatorKey()->count(), 1);
    clock.advance(100ms);
    settle(50);
    EXPECT_EQ(progress().shownRoute(), nullptr);
    (void)key;

    // With the overlay gone the page takes input again.
    typeText("e");
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(page()));
    EXPECT_EQ(page()->property("typed").toString(), QStringLiteral("abe"));
    EXPECT_EQ(page()->property("taps").toInt(), 2);
}
