#include "e2e/screens_e2e.h"

namespace {

#ifndef LUMENO_UNDER_ASAN
[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);
#endif

// The modern design at 1280x1024, chosen on the debug panel; the run starts paired by its command line.
class ModernScreens : public ScreensE2E {
protected:
    ModernScreens() : ScreensE2E({"modern", QSize(1280, 1024)}) {}
};

TEST_F(ModernScreens, EveryScreenInARealWindow) {
    walkEveryScreen();
}

}  // namespace
