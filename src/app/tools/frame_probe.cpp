/*
 * Hooks the window's frame swaps to an app-context subscription through a shared pending flag: the
 * event sets it, and the next swapped frame clears it and prints the time.
 */
#include "app/tools/frame_probe.h"

#include <QQuickWindow>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/models/events.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

namespace FrameProbe {

void install(QQuickWindow* window) {
    if (qEnvironmentVariableIntValue("LUMENO_FRAME_PROBE") != 1 || !di.isRegistered<ToolsEventBus>()) return;
    auto pending = std::make_shared<bool>(false);
    auto subscriber = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
        [pending](const EventAppContextChanged&) { *pending = true; });
    // The subscription lives as long as the window's connection.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [pending, subscriber] {
        // Frames with no change since the last print are skipped; several changes before one frame
        // print a single line.
        if (!*pending) return;
        *pending = false;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf(
            "CONTEXT_FRAME %lld\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    });
}

}  // namespace FrameProbe
