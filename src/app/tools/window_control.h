#pragma once

// Window and full-screen control of the one application window. The boot steps decide the mode
// before the window exists; the window takes it when it is shown.
class QSize;
class QWindow;

namespace WindowControl {
void ensureInitialized();
void setFullScreen(bool fullScreen);
bool isFullScreen();
// The window's size once shown: the primary screen's in full-screen mode, otherwise 1024x768. The window
// is made at this size, so that it is laid out once, at its real size.
QSize startSize();
// Shows the window in the chosen mode.
void show(QWindow* window);
}  // namespace WindowControl
