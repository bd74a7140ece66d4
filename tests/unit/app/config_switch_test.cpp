/*
 * Checks that configSwitch, with no design configuration loaded, calls only the basic handler and
 * passes it a default DesignConfigBasic.
 */
#include <gtest/gtest.h>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

class ConfigSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered lazily so each test gets a new design service after TearDown resets the
        // locator.
        di.registerLazySingleton<ServiceZarvinDesign>([] { return std::make_shared<ServiceZarvinDesign>(); });
    }
    void TearDown() override { di.reset(); }
};

TEST_F(ConfigSwitch, BeforeAnyConfigurationTheBasicVariantAnswersWithItsDefaults) {
    const QString chosen = configSwitch([](const DesignConfigBasic&) { return QStringLiteral("basic"); },
                                        [](const DesignConfigClassic&) { return QStringLiteral("classic"); },
                                        [](const DesignConfigModern&) { return QStringLiteral("modern"); });
    EXPECT_EQ(chosen, "basic");
    const TextStyle small = configSwitch([](const DesignConfigBasic& v) { return v.styleSmall12(); },
                                         [](const DesignConfigClassic& v) { return v.styleSmall12(); },
                                         [](const DesignConfigModern& v) { return v.styleSmall12(); });
    // The basic handler gets a default-built config, so its style equals a fresh instance's.
    EXPECT_EQ(small, DesignConfigBasic().styleSmall12());
}
