#include "app/app_ui.h"

#include <QQuickWindow>
#include <memory>

namespace AppUi {
// Interim root: an empty full-screen window until the root frame lands.
void start() {
    static auto window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::black);
    window->showFullScreen();
}
}  // namespace AppUi
