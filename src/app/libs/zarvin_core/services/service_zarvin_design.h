#pragma once

#include <stdexcept>

#include "app/libs/zarvin_core/models/design_config.h"
#include "app/libs/zarvin_core/models/design_config_basic.h"
#include "app/libs/zarvin_core/models/design_config_classic.h"
#include "app/libs/zarvin_core/models/design_config_modern.h"
#include "support/app/di.h"

// The design service: holds the one effective design configuration that every view reads.
class ServiceZarvinDesign {
public:
    ServiceZarvinDesign();

    // Rebuilds the design from the current build configuration; posts no event.
    void onBuildConfigUpdate();

    // The effective design configuration; taken afresh at every use.
    const DesignConfig& designConfig() const { return designConfig_; }

private:
    DesignConfig designConfig_;
};

// The value of the active variant's function: classic and modern by their preset, basic for every
// other preset. A variant held as a layer is resolved over the variant's built-in defaults.
template <class Basic, class Classic, class Modern>
auto configSwitch(Basic&& basic, Classic&& classic, Modern&& modern) {
    const DesignConfig& config = di.get<ServiceZarvinDesign>()->designConfig();
    auto resolve = [](const auto& slot, const char* key) {
        using Layer = std::decay_t<decltype(*slot)>;
        if (!slot) throw std::logic_error(std::string("design variant is absent: ") + key);
        if constexpr (std::is_same_v<Layer, DesignConfigBasicOptional>)
            return DesignConfigBasic::fromOptional(*slot, DesignConfigBasic());
        else if constexpr (std::is_same_v<Layer, DesignConfigClassicOptional>)
            return DesignConfigClassic::fromOptional(*slot, DesignConfigClassic());
        else
            return DesignConfigModern::fromOptional(*slot, DesignConfigModern());
    };
    if (config.isClassic()) return classic(resolve(config.designConfigClassic, "design_config_classic"));
    if (config.isModern()) return modern(resolve(config.designConfigModern, "design_config_modern"));
    return basic(resolve(config.designConfigBasic, "design_config_basic"));
}
