/*
 * Builds the active design from layered JSON. Debug-panel overrides, the brand, the localization,
 * the build configuration and the defaults are merged so that the first value of each key wins.
 * Russian language overrides are then written into each variant, colour presets are applied, and
 * the configuration's styles are laid onto the active variant. setDesign resolves all three
 * variants up front so basicVariant and the others can hand them out. onBuildConfigUpdate reruns
 * the whole build, and the free functions read the current design through di.
 */
#include "app/libs/zarvin_core/services/service_zarvin_design.h"

#include "app/libs/zarvin_core/services/service_zarvin_base_url.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/models/events.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/secret_mask.h"

namespace {
// The configuration's JSON text with the secret keys' values masked.
QString forLog(const DesignConfig& config) {
    return SecretMask::maskJson(config.toJsonString());
}

QString jsonText(const Json* value) {
    return QString::fromStdString(value ? value->dump() : std::string("null"));
}

template <class Resolved, class Slot>
std::optional<Resolved> resolve(const Slot& slot) {
    if (!slot) return std::nullopt;
    // An absent slot stays absent; a present one is resolved with a default-constructed Resolved
    // as its base.
    return Resolved::fromOptional(*slot, Resolved());
}

template <class Resolved>
const Resolved& require(const std::optional<Resolved>& variant, const char* key) {
    // Throws when the variant could not be resolved or was absent from the design.
    if (!variant) throw std::logic_error(std::string("design variant is absent: ") + key);
    return *variant;
}

// The variant's layer merged over its preset, read back and resolved.
template <class Resolved, class Layer>
std::optional<Layer> themed(const std::optional<Layer>& layer, bool dark) {
    const Layer preset = dark ? Layer::dark() : Layer::light();
    // The layer comes first in the merge, so its keys win over the preset's. An absent layer
    // yields the preset alone.
    const Json merged =
        ServiceZarvinDesign::_mergeMaps({layer ? layer->toJson() : Json::object(), preset.toJson()});
    return Resolved::fromOptional(Layer::fromJson(merged), Resolved());
}

// The configuration's font styles, then its colour styles, written over a variant layer.
template <class Layer>
void layStyles(std::optional<Layer>& layer, const DesignConfig& config) {
    // Font styles are written before colour styles; an absent layer stays absent.
    if (layer) layer = layer->copyWithFontStyle(config.fontStyles).copyWithColorStyle(config.colorStyles);
}
}  // namespace

// Preset basic, with all three variants present but empty, so every variant resolves.
DesignConfig defaultDesignConfig() {
    DesignConfig config;
    config.preset = QStringLiteral("basic");
    config.designConfigBasic = DesignConfigBasicOptional();
    config.designConfigClassic = DesignConfigClassicOptional();
    config.designConfigModern = DesignConfigModernOptional();
    return config;
}

ServiceZarvinDesign::ServiceZarvinDesign() {
    // Runs at construction, so the variant accessors work before any build configuration arrives.
    setDesign(defaultDesignConfig());
}

void ServiceZarvinDesign::setDesign(DesignConfig config) {
    // Resolved first: a failure leaves the previous design whole.
    auto basic = resolve<DesignConfigBasic>(config.designConfigBasic);
    auto classic = resolve<DesignConfigClassic>(config.designConfigClassic);
    auto modern = resolve<DesignConfigModern>(config.designConfigModern);
    designConfig_ = std::move(config);
    basic_ = std::move(basic);
    classic_ = std::move(classic);
    modern_ = std::move(modern);
}

const DesignConfigBasic& ServiceZarvinDesign::basicVariant() const {
    return require(basic_, "design_config_basic");
}

const DesignConfigClassic& ServiceZarvinDesign::classicVariant() const {
    return require(classic_, "design_config_classic");
}

const DesignConfigModern& ServiceZarvinDesign::modernVariant() const {
    return require(modern_, "design_config_modern");
}

void ServiceZarvinDesign::onBuildConfigUpdate() {
    logI(QStringLiteral("вызван"));
    // ServiceZarvinBaseUrl returns an empty localization, so brands is empty here and brand stays
    // nullopt.
    const Localization localization = di.get<ServiceZarvinBaseUrl>()->getLocalization();
    std::optional<DesignConfig> brand;
    // A brand layer is used only when there is exactly one brand.
    if (localization.brands.size() == 1) brand = localization.brands.front().config;
    setDesign(createDesignConfig(brand));
    logI(QStringLiteral("результат ") + forLog(designConfig_));
}

DesignConfig ServiceZarvinDesign::createDesignConfig(const std::optional<DesignConfig>& brand) const {
    logI(QStringLiteral("вызван"));
    // While none was ever stored (a rebuild from the debug panel after a broken asset), the default
    // layers alone make the design.
    BuildConfig buildConfig;
    const auto buildConfigService = di.get<ServiceZarvinBuildConfig>();
    try {
        buildConfig = buildConfigService->getBuildConfig();
    } catch (const std::logic_error& error) {
        // The build goes on with the default-constructed BuildConfig.
        logW(QStringLiteral("нет конфигурации сборки, сборка из пустой: ") + QString::fromUtf8(error.what()));
    }

    Json overrides = Json::object();
    if (colorThemeOverride_) overrides["color_theme"] = colorThemeOverride_->toStdString();
    if (presetOverride_) overrides["preset"] = presetOverride_->toStdString();
    const Json defaults = defaultDesignConfig().toJson();
    QList<Json> layers;
    // With the default-config switch on, only the overrides and the defaults take part; brand,
    // localization and build configuration are skipped.
    if (di.get<ServiceZarvinDebug>()->isUseDefaultConfig()) {
        layers = {overrides, defaults};
    } else {
        // Order is precedence, because _mergeMaps keeps the first value of each key. With
        // overrides {preset:"modern"} and build config preset "classic", the result is "modern".
        layers = {overrides,
                  Json::object(),
                  brand ? brand->toJson() : Json::object(),
                  di.get<ServiceZarvinBaseUrl>()->getLocalization().config.toJson(),
                  buildConfig.generalConfig.config.toJson(),
                  defaults};
    }
    Json merged = _mergeMaps(layers);

    logI(QStringLiteral("languageCode[ru]"));
    for (const char* variantKey : {"design_config_basic", "design_config_classic", "design_config_modern"}) {
        // An absent variant is changed on a scratch object: its overrides are lost.
        Json scratch = Json::object();
        // contains() is checked first because the non-const operator[] would insert a missing key.
        Json* found = merged.contains(variantKey) ? &merged[variantKey] : nullptr;
        // A variant that is present but not an object is also edited on the scratch object.
        Json& variant = found && found->is_object() ? *found : scratch;
        Json languages = variant.value("languages", Json::object());
        // A missing languages key gives {}, but one set to null or a string throws.
        if (!languages.is_object()) {
            throw std::invalid_argument(std::string(variantKey) + ".languages is not an object");
        }
        const Json ru = languages.value("ru", Json::object());
        if (!ru.is_object())
            throw std::invalid_argument(std::string(variantKey) + ".languages.ru is not an object");
        logI(QStringLiteral("overrides[") + QString::fromStdString(ru.dump()) + QLatin1Char(']'));
        for (const auto& [key, value] : ru.items()) {
            const auto current = variant.find(key);
            logI(QStringLiteral("Замена key[") + QString::fromStdString(key) + QStringLiteral("]     [") +
                 jsonText(current != variant.end() ? &*current : nullptr) + QStringLiteral("] -> [") +
                 jsonText(&value) + QLatin1Char(']'));
            // Each ru key replaces the variant's top-level key whole: languages.ru {title:"X"}
            // sets variant.title to "X".
            variant[key] = value;
        }
    }

    // The theme presets are applied to the parsed config before any styles are laid on it.
    const DesignConfig withTheme = applyColorTheme(DesignConfig::fromJson(merged));
    DesignConfig result = withTheme;
    // Only the active variant takes the configuration's styles; a preset naming no variant, none.
    if (withTheme.isBasic()) layStyles(result.designConfigBasic, withTheme);
    if (withTheme.isClassic()) layStyles(result.designConfigClassic, withTheme);
    if (withTheme.isModern()) layStyles(result.designConfigModern, withTheme);
    logI(QStringLiteral("результат ") + forLog(result));
    return result;
}

// The merge is shallow and first-wins: a key in an earlier layer hides later values whole, and
// nested objects are not combined. For example, [{a:1},{a:2,b:3}] gives {a:1,b:3}.
Json ServiceZarvinDesign::_mergeMaps(const QList<Json>& layers) {
    Json merged = Json::object();
    for (const Json& layer : layers) {
        for (const auto& [key, value] : layer.items()) {
            if (!merged.contains(key)) merged[key] = value;
        }
    }
    return merged;
}

DesignConfig ServiceZarvinDesign::applyColorTheme(const DesignConfig& config) {
    // Classic takes the dark preset unless the theme is light; basic and modern take light unless
    // it is dark. An unset theme therefore gives classic dark and the other two light, matching
    // getColorTheme's defaults.
    const bool allDark = config.colorTheme == ColorTheme::dark;
    const bool allLight = config.colorTheme == ColorTheme::light;
    return config.copyWith(themed<DesignConfigBasic>(config.designConfigBasic, allDark),
                           themed<DesignConfigClassic>(config.designConfigClassic, !allLight),
                           themed<DesignConfigModern>(config.designConfigModern, allDark));
}

void ServiceZarvinDesign::setDesignConfigType(const std::optional<QString>& preset) {
    presetOverride_ = preset;
    rebuildAndNotify();
}

void ServiceZarvinDesign::setDesignConfigColor(const std::optional<QString>& theme) {
    colorThemeOverride_ = theme;
    rebuildAndNotify();
}

void ServiceZarvinDesign::rebuildAndNotify() {
    try {
        onBuildConfigUpdate();
    } catch (...) {
        // The chips of the debug panel must not take the loop down; the previous design stays.
        logE(QStringLiteral("пересборка не удалась, дизайн прежний"), std::current_exception());
        return;
    }
    // The event is posted only after a successful rebuild.
    di.get<ToolsEventBus>()->post(EventDesignUpdate{});
}

bool isBasic() {
    return di.get<ServiceZarvinDesign>()->designConfig().isBasic();
}

bool isModern() {
    return di.get<ServiceZarvinDesign>()->designConfig().isModern();
}

ColorTheme getColorTheme() {
    const auto& theme = di.get<ServiceZarvinDesign>()->designConfig().colorTheme;
    // An explicit theme wins; otherwise the default is chosen by variant.
    if (theme) return *theme;
    return configSwitch([](const DesignConfigBasic&) { return ColorTheme::light; },
                        [](const DesignConfigClassic&) { return ColorTheme::dark; },
                        [](const DesignConfigModern&) { return ColorTheme::light; });
}

bool isDark() {
    return getColorTheme() == ColorTheme::dark;
}

bool isLight() {
    return getColorTheme() == ColorTheme::light;
}

double dividerSize() {
    // Divider widths per variant: 1 for basic, 1.5 for classic, 2 for modern.
    return configSwitch([](const DesignConfigBasic&) { return 1.0; },
                        [](const DesignConfigClassic&) { return 1.5; },
                        [](const DesignConfigModern&) { return 2.0; });
}

QString designedAsset() {
    return configSwitch(
        [](const DesignConfigBasic&) { return QStringLiteral("assets/basic/image_promo.png"); },
        [](const DesignConfigClassic&) { return QStringLiteral("assets/classic/image_promo.png"); },
        [](const DesignConfigModern&) { return QStringLiteral("assets/modern/image_promo.png"); });
}
