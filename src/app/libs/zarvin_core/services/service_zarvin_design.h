#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/libs/extensions/num_extensions.h"
#include "app/libs/zarvin_core/models/design_config.h"
#include "app/libs/zarvin_core/models/design_config_basic.h"
#include "app/libs/zarvin_core/models/design_config_classic.h"
#include "app/libs/zarvin_core/models/design_config_modern.h"
#include "support/app/di.h"

// Preset "basic" with the three variant layers present and empty; every other key absent.
DesignConfig defaultDesignConfig();

// The design service: holds the one effective design configuration that every view reads, built
// from the build configuration's design layers, the debug panel's overrides and the default.
class ServiceZarvinDesign {
public:
    ServiceZarvinDesign();

    // Rebuilds the design from the current build configuration; posts no event. A failed rebuild
    // keeps the previous design and throws.
    void onBuildConfigUpdate();

    // The effective configuration for a brand design (or none). Without a stored build configuration
    // the general and localization layers are empty.
    DesignConfig createDesignConfig(const std::optional<DesignConfig>& brand) const;

    // Debug panel: set (or clear with none) an override, rebuild, post EventDesignUpdate once. A
    // rebuild that fails is logged, keeps the previous design and posts nothing.
    void setDesignConfigType(const std::optional<QString>& preset);
    void setDesignConfigColor(const std::optional<QString>& theme);
    const std::optional<QString>& presetOverride() const { return presetOverride_; }
    const std::optional<QString>& colorThemeOverride() const { return colorThemeOverride_; }

    // The effective design configuration; taken afresh at every use.
    const DesignConfig& designConfig() const { return designConfig_; }

    // The variants of designConfig() resolved over their built-in defaults, kept from the last
    // rebuild so that a switch is a look-up. Throw std::logic_error for an absent variant field.
    const DesignConfigBasic& basicVariant() const;
    const DesignConfigClassic& classicVariant() const;
    const DesignConfigModern& modernVariant() const;

    // Shallow merge: each key from the first layer that holds it (a null included), in layer order.
    static Json _mergeMaps(const QList<Json>& layers);
    // The three variants resolved over the light or dark presets that "color_theme" chooses (absent:
    // basic light, classic dark, modern light); keys the configuration sets win over the preset.
    static DesignConfig applyColorTheme(const DesignConfig& config);

private:
    void setDesign(DesignConfig config);
    void rebuildAndNotify();

    DesignConfig designConfig_;
    std::optional<DesignConfigBasic> basic_;
    std::optional<DesignConfigClassic> classic_;
    std::optional<DesignConfigModern> modern_;
    std::optional<QString> presetOverride_;
    std::optional<QString> colorThemeOverride_;
};

// The value of the active variant's function: classic and modern by their preset, basic for every
// other preset. Each function receives its resolved variant.
template <class Basic, class Classic, class Modern>
auto configSwitch(Basic&& basic, Classic&& classic, Modern&& modern) {
    const auto design = di.get<ServiceZarvinDesign>();
    const DesignConfig& config = design->designConfig();
    if (config.isClassic()) return classic(design->classicVariant());
    if (config.isModern()) return modern(design->modernVariant());
    return basic(design->basicVariant());
}

// The active variant's style with its font size (14 when it has none) scaled to the display.
template <class Basic, class Classic, class Modern>
TextStyle textSwitch(Basic&& basic, Classic&& classic, Modern&& modern) {
    TextStyle style = configSwitch(std::forward<Basic>(basic), std::forward<Classic>(classic),
                                   std::forward<Modern>(modern));
    style.fontSize = NumExtensions::f(style.fontSize.value_or(14));
    return style;
}

// The preset of the effective configuration is exactly "basic" / "modern".
bool isBasic();
bool isModern();
// "color_theme" when set; otherwise by variant: basic light, classic dark, modern light.
ColorTheme getColorTheme();
bool isDark();
bool isLight();
// Divider thickness: basic 1.0, classic 1.5, modern 2.0.
double dividerSize();
// The promotion picture: "assets/<variant>/image_promo.png".
QString designedAsset();

// The builder's value (it receives the resolved basic or modern variant) while that variant is the
// active one by configSwitch; none (an empty box) otherwise.
template <class Builder>
auto onlyBasic(Builder&& builder)
    -> std::optional<decltype(builder(std::declval<const DesignConfigBasic&>()))> {
    using Result = decltype(builder(std::declval<const DesignConfigBasic&>()));
    return configSwitch(
        [&builder](const DesignConfigBasic& v) -> std::optional<Result> { return builder(v); },
        [](const DesignConfigClassic&) -> std::optional<Result> { return std::nullopt; },
        [](const DesignConfigModern&) -> std::optional<Result> { return std::nullopt; });
}

template <class Builder>
auto onlyModern(Builder&& builder)
    -> std::optional<decltype(builder(std::declval<const DesignConfigModern&>()))> {
    using Result = decltype(builder(std::declval<const DesignConfigModern&>()));
    return configSwitch(
        [](const DesignConfigBasic&) -> std::optional<Result> { return std::nullopt; },
        [](const DesignConfigClassic&) -> std::optional<Result> { return std::nullopt; },
        [&builder](const DesignConfigModern& v) -> std::optional<Result> { return builder(v); });
}
