/*
 * Hands out the installed Haptics, or a static one that does nothing.
 */
#include "platform/haptics.h"

namespace {
Haptics* installed = nullptr;
}  // namespace

Haptics& Haptics::instance() {
    static Haptics none;
    return installed ? *installed : none;
}

void Haptics::setInstance(Haptics* haptics) {
    installed = haptics;
}
