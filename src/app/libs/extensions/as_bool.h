#pragma once

#include <optional>

#include "app/libs/zarvin_core/models/design_config.h"

// A loose boolean from a JSON value: booleans themselves; "true", "1", "yes", "on" and "false", "0",
// "no", "off" in any letter case (not trimmed); numbers equal to 1 or 0. Anything else is none.
inline std::optional<bool> asBool(const Json& value) {
    return designLooseBool(value);
}
