#pragma once

#include <functional>

#include "support/tools/tools_navigator.h"

class QColor;
class QQmlEngine;
class QQuickWindow;

// The root of the view tree: an outer frame whose own navigator carries the progress overlay above
// everything, and inside it the application frame with the main navigator, the toasts and the
// design overlay's slot.
namespace AppUi {
// Starts the user interface: creates the QML engine, loads the root frame and shows the window
// full screen. Called once per run.
void start();
// Takes the window and the engine down (at quit, and between tests).
void stop();

// The navigators of the root frame, made once: the outer one (the progress overlay's) is returned,
// the main one is navigatorKey(), the locator's ToolsNavigator, whose first page is the route
// AppRoutes::home.
ToolsNavigator* instanceApp();
// The main navigator (the application frame's): dialogs and screens go here. Null before the start.
ToolsNavigator* navigatorKey();
// The content of the progress overlay: the design kit's indicator (the route
// AppRoutes::progressIndicator) on the design's tone, chosen anew at each call.
RoutePage buildProgressDialog();
QColor progressDialogTone();

// Each build of the root frame (at the start and whenever the window's size or pixel ratio changes)
// recomputes the display scale, then calls `onBuild`.
void setOnBuild(std::function<void(QQuickWindow* window)> onBuild);
void rebuild();

// Runs `callback` once, after the window's first frame (the home screen's connection check).
void afterFirstFrame(std::function<void()> callback);

QQuickWindow* window();
QQmlEngine* engine();
}  // namespace AppUi
