#include "e2e/screens_e2e.h"

namespace {

[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

// The basic design at the 1024x768 reference; the run starts unpaired and pairs through the connect
// dialog.
class BasicScreens : public ScreensE2E {
protected:
    BasicScreens() : ScreensE2E({"basic", QSize(1024, 768)}) {}
};

TEST_F(BasicScreens, EveryScreenInARealWindow) {
    walkEveryScreen();
}

}  // namespace
