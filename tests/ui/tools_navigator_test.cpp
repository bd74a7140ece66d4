/*
 * Tests ToolsNavigator both on its own and in the running root frame. Stack builds a navigator
 * holding a ScreenHome route, with an observer that records each reported page name. A push
 * returns a future, captured as a shared optional, that a pop, back action, removal, clear or the
 * navigator's destruction completes. The fixture tests then check Escape, focus, breadcrumbs and
 * the locator's navigator against AppUi::navigatorKey().
 */
#include "support/tools/tools_navigator.h"

#include "support/app/setup_support_di.h"
#include "ui/ui_fixture.h"

namespace {
// The url points into qrc:/screens/ and the page has no further arguments; the route's name is
// derived by the navigator, as the tests on ScreenLogs and ScreenDebug check.
RoutePage screen(const char* file) {
    return {QUrl(QStringLiteral("qrc:/screens/") + QLatin1String(file)), {}, {}};
}

// A navigator with its first page, not drawn.
struct Stack {
    // The observer is added before the first route is pushed, so ScreenHome is the first name
    // recorded.
    Stack() {
        ToolsRoute::Spec first;
        first.name = QStringLiteral("ScreenHome");
        navigator.addObserver([this](const QString& name) { shown << name; });
        navigator.pushRoute(std::move(first));
    }
    // A non-opaque route leaves the route below it uncovered and is not reported to the observer.
    ToolsRoute* pushDialog(const char* name) {
        ToolsRoute::Spec spec;
        spec.name = QString::fromLatin1(name);
        spec.opaque = false;
        return navigator.pushRoute(std::move(spec));
    }
    ToolsNavigator navigator;
    QStringList shown;
};
}  // namespace

TEST(ToolsNavigator, PushReturnsWhatPopGave) {
    struct Case {
        const char* what;
        std::function<void(ToolsNavigator&, ToolsRoute*)> close;
        RouteResult expected;
    };
    // Removal by identity answers dismissed; the other ways of closing answer the popped value or
    // none.
    const std::vector<Case> cases = {
        {"pop with a value", [](ToolsNavigator& n, ToolsRoute*) { n.pop(RouteResult::of(42)); },
         RouteResult::of(42)},
        {"pop with true", [](ToolsNavigator& n, ToolsRoute*) { n.pop(RouteResult::of(true)); },
         RouteResult::of(true)},
        {"pop without a value", [](ToolsNavigator& n, ToolsRoute*) { n.pop(); }, RouteResult::none()},
        {"back action", [](ToolsNavigator& n, ToolsRoute* r) { n.back(r); }, RouteResult::none()},
        {"removed by identity", [](ToolsNavigator& n, ToolsRoute* r) { n.removeRoute(r); },
         RouteResult::dismissed()},
        {"clearBackStack", [](ToolsNavigator& n, ToolsRoute*) { n.clearBackStack(); }, RouteResult::none()},
    };
    // A new Stack for each case, so a count of 1 means only ScreenHome is left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stack stack;
        auto result = capture(stack.navigator.push(screen("ScreenLogs.qml")));
        EXPECT_FALSE(result->has_value());
        c.close(stack.navigator, stack.navigator.top());
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ(**result, c.expected);
        EXPECT_EQ(stack.navigator.count(), 1);
    }
}

TEST(ToolsNavigator, OnlyTheValueTrueConfirms) {
    EXPECT_TRUE(RouteResult::of(true).isTrue());
    EXPECT_FALSE(RouteResult::of(false).isTrue());
    EXPECT_FALSE(RouteResult::of(1).isTrue());
    EXPECT_FALSE(RouteResult::none().isTrue());
    EXPECT_FALSE(RouteResult::dismissed().isTrue());
}

// The captured result outlives the navigator: leaving the scope destroys the Stack, which
// completes the pending push with dismissed.
TEST(ToolsNavigator, ADestroyedNavigatorDismissesItsRoutes) {
    std::shared_ptr<std::optional<RouteResult>> result;
    {
        Stack stack;
        result = capture(stack.navigator.push(screen("ScreenLogs.qml")));
    }
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, RouteResult::dismissed());
}

TEST(ToolsNavigator, ClearBackStackLeavesOnlyTheFirstPage) {
    Stack stack;
    auto page = capture(stack.navigator.push(screen("ScreenLogs.qml")));
    stack.pushDialog("DialogConnect");
    auto dialog = stack.navigator.top();
    EXPECT_EQ(stack.navigator.count(), 3);
    stack.navigator.clearBackStack();
    EXPECT_EQ(stack.navigator.routeNames(), QStringList{QStringLiteral("ScreenHome")});
    EXPECT_TRUE(page->has_value());
    EXPECT_TRUE(dialog->result().isCompleted());

    // Nothing more to close: pop and clearBackStack do nothing.
    EXPECT_FALSE(stack.navigator.pop(RouteResult::of(1)));
    stack.navigator.clearBackStack();
    EXPECT_EQ(stack.navigator.count(), 1);
    EXPECT_FALSE(stack.navigator.back(stack.navigator.top()));
}

TEST(ToolsNavigator, RouteNamesAndTheObserver) {
    Stack stack;
    capture(stack.navigator.push(screen("ScreenLogs.qml")));
    EXPECT_EQ(stack.navigator.top()->name(), QStringLiteral("ScreenLogs"));
    capture(stack.navigator.pushPlatformStyle(screen("ScreenDebugPanel.qml")));
    EXPECT_EQ(stack.navigator.top()->name(), QStringLiteral("ScreenDebug"));
    EXPECT_EQ(stack.navigator.top()->transition(), ToolsRoute::Transition::Slide);

    // Dialogs are not reported; a page is reported again when it comes back to the top.
    stack.pushDialog("DialogStatus");
    // Closing the dialog does not report ScreenDebug again; only ScreenLogs and ScreenHome are
    // reported again as they return to the top.
    stack.navigator.pop();
    stack.navigator.pop();
    stack.navigator.pop();
    EXPECT_EQ(stack.shown,
              (QStringList{"ScreenHome", "ScreenLogs", "ScreenDebug", "ScreenLogs", "ScreenHome"}));
}

TEST(ToolsNavigator, OnlyTheTopRouteIsCurrentAndOpaqueRoutesCoverTheRest) {
    Stack stack;
    ToolsRoute* home = stack.navigator.top();
    capture(stack.navigator.push(screen("ScreenLogs.qml")));
    ToolsRoute* logs = stack.navigator.top();
    ToolsRoute* dialog = stack.pushDialog("DialogStatus");
    EXPECT_TRUE(dialog->isCurrent());
    EXPECT_FALSE(logs->isCurrent());
    // The dialog is not opaque, so ScreenLogs stays uncovered while the opaque ScreenLogs covers
    // home.
    EXPECT_FALSE(logs->isCovered());  // shows through the dialog
    EXPECT_TRUE(home->isCovered());
    stack.navigator.removeRoute(logs);  // by identity, from the middle
    // With ScreenLogs gone, only the non-opaque dialog is above home.
    EXPECT_FALSE(home->isCovered());
    EXPECT_EQ(stack.navigator.routeNames(), (QStringList{"ScreenHome", "DialogStatus"}));
}

TEST(ToolsNavigator, ABackHandlerReplacesThePop) {
    Stack stack;
    int backs = 0;
    ToolsRoute::Spec spec;
    spec.name = QStringLiteral("Overlay");
    spec.onBack = [&backs] { ++backs; };
    ToolsRoute* route = stack.navigator.pushRoute(std::move(spec));
    // The handler runs instead of the pop: back answers true and the route stays on top.
    EXPECT_TRUE(stack.navigator.back(route));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(stack.navigator.top(), route);
    EXPECT_FALSE(stack.navigator.back(stack.navigator.at(0)));  // not the top one
}

class NavigatorViewTest : public RootFrameTest {};

TEST_F(NavigatorViewTest, EscapeClosesTheTopRouteAndFocusComesBack) {
    ToolsNavigator* main = AppUi::navigatorKey();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ToolsNavigator::of(page()), main);
    // The root frame's first page has already left a breadcrumb.
    EXPECT_EQ(crashReporting.breadcrumbs, QStringList{QStringLiteral("navigation: ScreenHome")});

    auto result = capture(main->push(fixturePage("ScreenLogs.qml")));
    settle();
    auto* logs = find("screenLogs");
    ASSERT_NE(logs, nullptr);
    EXPECT_FALSE(page()->isVisible());  // covered by an opaque page
    QTest::keyClick(window(), Qt::Key_Escape);
    processEvents();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, RouteResult::none());
    EXPECT_TRUE(page()->isVisible());

    // Typing reaches the home page again, so focus came back after Escape.
    typeText("ok");
    EXPECT_EQ(page()->property("typed").toString(), QStringLiteral("ok"));
    // A breadcrumb is added for each page that reaches the top, including the return to
    // ScreenHome.
    EXPECT_EQ(crashReporting.breadcrumbs,
              (QStringList{"navigation: ScreenHome", "navigation: ScreenLogs", "navigation: ScreenHome"}));
}

// The locator's navigator, set up as at the start, before the root frame is built.
class LocatorNavigatorTest : public RootFrameTest {
protected:
    void SetUp() override {
        // The support DI is set up before the root frame's own SetUp, so the frame is built with
        // that locator in place.
        setupSupportDI({});
        RootFrameTest::SetUp();
    }
};

TEST_F(LocatorNavigatorTest, APushThroughTheLocatorIsShownAndAnsweredOnTheMainNavigator) {
    auto navigator = di.get<ToolsNavigator>();
    // The locator hands out the same navigator as AppUi::navigatorKey(), so a push through it
    // appears on screen.
    EXPECT_EQ(navigator.get(), AppUi::navigatorKey());

    auto result = capture(navigator->push(fixturePage("ScreenLogs.qml")));
    settle();
    EXPECT_EQ(AppUi::navigatorKey()->routeNames(), (QStringList{"ScreenHome", "ScreenLogs"}));
    auto* logs = find("screenLogs");
    ASSERT_NE(logs, nullptr);
    EXPECT_TRUE(logs->isVisible());
    QTest::keyClick(window(), Qt::Key_Escape);
    processEvents();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, RouteResult::none());
}
