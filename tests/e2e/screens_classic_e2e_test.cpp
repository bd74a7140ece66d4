#include "e2e/screens_e2e.h"

namespace {

#ifndef LUMENO_UNDER_ASAN
[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);
#endif

// The classic design at 1920x1080, chosen on the debug panel; the run starts paired by its command line.
class ClassicScreens : public ScreensE2E {
protected:
    ClassicScreens() : ScreensE2E({"classic", QSize(1920, 1080)}) {}
};

TEST_F(ClassicScreens, EveryScreenInARealWindow) {
    walkEveryScreen();
}

}  // namespace
