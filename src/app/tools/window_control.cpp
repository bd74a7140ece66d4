#include "app/tools/window_control.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <stdexcept>

#include "app/app_ui.h"

namespace {
bool fullScreenMode = false;
}

void WindowControl::ensureInitialized() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        throw std::logic_error("no window system: the application object is not a GUI application");
    }
}

void WindowControl::setFullScreen(bool fullScreen) {
    fullScreenMode = fullScreen;
    QWindow* window = AppUi::window();
    if (!window || !window->isVisible()) return;
    fullScreen ? window->showFullScreen() : window->showNormal();
}

bool WindowControl::isFullScreen() {
    return fullScreenMode;
}
