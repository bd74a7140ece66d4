#include "app/tools/window_control.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSize>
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
    show(window);
}

void WindowControl::show(QWindow* window) {
    if (!fullScreenMode) {
        window->showNormal();
        return;
    }
    // Without a window manager (a kiosk's bare X server) the full-screen state alone leaves the
    // window at its own size in a corner: it takes the screen's geometry itself.
    if (QScreen* screen = window->screen()) window->setGeometry(screen->geometry());
    window->showFullScreen();
}

QSize WindowControl::startSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (fullScreenMode && screen) return screen->geometry().size();
    return {1024, 768};
}

bool WindowControl::isFullScreen() {
    return fullScreenMode;
}
