/*
 * Holds the process system bars, by default one whose setStyle does nothing; setInstance(nullptr)
 * restores that default.
 */
#include "platform/system_bars.h"

namespace {
class DesktopSystemBars : public SystemBars {
public:
    void setStyle(const SystemBarStyle&) override {}
};

DesktopSystemBars desktopBars;
SystemBars* current = &desktopBars;
}  // namespace

SystemBars& SystemBars::instance() {
    return *current;
}

void SystemBars::setInstance(SystemBars* bars) {
    current = bars ? bars : &desktopBars;
}
