#pragma once

#include <QString>

// Events of the connectivity and domain layer, posted on ToolsEventBus.

// The current app context was replaced (or a promotion image failed, so the cards must rebuild).
struct EventAppContextChanged {};

// The edge colour of the dish image at `url` has just been stored.
struct EventDishImageLoaded {
    QString url;
};

// The effective design changed (a preset or theme override, a configuration loaded on the debug
// panel): views rebuild.
struct EventDesignUpdate {};
