#include "app/libs/zarvin_core/services/service_zarvin_design.h"

namespace {
// Preset "basic" with the three variant layers present and empty.
DesignConfig defaultDesignConfig() {
    DesignConfig config;
    config.preset = QStringLiteral("basic");
    config.designConfigBasic = DesignConfigBasicOptional();
    config.designConfigClassic = DesignConfigClassicOptional();
    config.designConfigModern = DesignConfigModernOptional();
    return config;
}
}  // namespace

ServiceZarvinDesign::ServiceZarvinDesign() : designConfig_(defaultDesignConfig()) {}

void ServiceZarvinDesign::onBuildConfigUpdate() {}
