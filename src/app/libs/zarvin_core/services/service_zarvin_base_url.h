#pragma once

#include "app/libs/zarvin_core/models/build_config.h"

// The localization the display runs in. This display has none of its own: the design reads an empty
// localization (so no localization or brand layer).
class ServiceZarvinBaseUrl {
public:
    // A new, empty localization at every call.
    Localization getLocalization() const { return Localization(); }
};
