#pragma once

#include <QColor>
#include <functional>

// What the builder of a DebugOverlay fixes: the enabled flag, the icon's look and the long press.
struct DebugOverlaySettings {
    bool isEnabled = false;
    QColor iconBackgroundColor;
    QColor iconColor;
    int iconSize = 32;
    double iconOpacity = 0.6;
    std::function<void()> onDebugLongTap;
};
