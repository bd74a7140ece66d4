#pragma once

// Window and full-screen control of the one application window. The boot steps decide the mode
// before the window exists; the window takes it when it is shown.
class QWindow;

namespace WindowControl {
void ensureInitialized();
void setFullScreen(bool fullScreen);
bool isFullScreen();
// Shows the window in the chosen mode.
void show(QWindow* window);
}  // namespace WindowControl
