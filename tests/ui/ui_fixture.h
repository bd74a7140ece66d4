/*
 * Shared helpers for UI tests: a URL builder for fixture pages, a search of the visual tree, and a
 * holder that keeps a coroutine's result for later checks. RootFrameTest starts the real root
 * frame full screen, with a recording test page on the home route. SetUp registers the route and
 * the build hook before AppUi::start, then waits until the window is exposed and active. TearDown
 * stops the UI, clears the hook and resets the DI container. Tests reach the running scene and
 * services through find, page, toasts and progress, and call settle after each step that changes
 * the scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>
#include <optional>

#include "app/app_routes.h"
#include "app/app_ui.h"
#include "app/tools/window_control.h"
#include "await.h"
#include "fixture_design.h"
#include "recording_crash_reporting.h"
#include "support/app/di.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_toast.h"
#include "test_paths.h"
#include "virtual_clock.h"

// The page points at a local QML file under the fixtures' ui directory; its other two members are
// value-initialised.
inline RoutePage fixturePage(const char* file) {
    return {QUrl::fromLocalFile(fixturesPath(QStringLiteral("ui/") + QLatin1String(file))), {}, {}};
}

// Searches the visual tree: items made by loaders and repeaters are not QObject children.
inline QQuickItem* findItem(QQuickItem* item, const char* objectName) {
    // The search is depth first and starts with item itself, so the first match in child order
    // wins. It returns null when no item in the subtree has the name.
    if (item->objectName() == QLatin1String(objectName)) return item;
    for (auto* child : item->childItems()) {
        if (auto* found = findItem(child, objectName)) return found;
    }
    return nullptr;
}

// Fills `out` once the task has ended.
template <class T>
std::shared_ptr<std::optional<T>> capture(Task<T> task) {
    // The holder is shared with the coroutine, so it stays valid whichever of the two finishes
    // first. It stays empty until the awaited task has produced its value, which lets tests check
    // whether a route has ended yet.
    auto out = std::make_shared<std::optional<T>>();
    [](Task<T> body, std::shared_ptr<std::optional<T>> into) -> Task<void> {
        *into = co_await std::move(body);
    }(std::move(task), out);
    return out;
}

// The real root frame on the offscreen platform, on virtual time, with a recording test page as the
// home route.
class RootFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The route and the hook are set before AppUi::start builds the frame; the hook counts
        // each build in builds.
        AppRoutes::add({{AppRoutes::home, fixturePage("TestPage.qml").source, ToolsRoute::Transition::None}});
        AppUi::setOnBuild([this](QQuickWindow*) { ++builds; });
        WindowControl::setFullScreen(true);  // as the boot step does
        FixtureDesign::registerType();
        AppUi::start();
        ASSERT_NE(window(), nullptr);
        // The window is first exposed and then made active, so that key and mouse events reach the
        // scene.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        settle();
    }
    void TearDown() override {
        // These steps undo SetUp in reverse order: the UI is stopped, then the hook is cleared,
        // then the container is reset.
        AppUi::stop();
        AppUi::setOnBuild({});
        di.reset();
        processEvents();
    }

    QQuickWindow* window() const { return AppUi::window(); }
    ToolsProgressIndicator& progress() { return *di.get<ToolsProgressIndicator>(); }
    ToolsToast& toasts() { return *di.get<ToolsToast>(); }

    QQuickItem* find(const char* objectName) const { return findItem(window()->contentItem(), objectName); }
    QQuickItem* page() const { return find("testPage"); }

    // Lets the scene catch up and the entry animations (real time) end.
    void settle(int ms = 600) {
        processEvents();
        // qWait runs the event loop for ms of real time, so entry animations can end. The virtual
        // clock is not moved by it.
        QTest::qWait(ms);
    }
    void resizeTo(int width, int height) {
        window()->resize(width, height);
        // Waits up to kEventWaitMs for the platform to apply the new size.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window()->width() == width && window()->height() == height; }, kEventWaitMs));
        processEvents();
    }
    void typeText(const char* text) {
        // Sends one key click per character until the terminating zero.
        for (const char* c = text; *c; ++c) QTest::keyClick(window(), *c);
    }
    QPoint centreOf(QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void saveScreenshot(const QString& name) {
        // Screenshots are saved only when the screenshot directory variable is set; otherwise
        // nothing is grabbed.
        const QByteArray dir = qgetenv("LUMENO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        window()->grabWindow().save(QString::fromUtf8(dir) + QLatin1Char('/') + name);
    }

    // These members are built before SetUp runs, so the crash-reporting recorder and the virtual
    // clock are in place before the frame starts.
    RecordingCrashReporting crashReporting;
    VirtualClock clock;
    int builds = 0;
};
