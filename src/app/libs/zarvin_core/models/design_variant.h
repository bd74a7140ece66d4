#pragma once

#include <QColor>
#include <QRgb>
#include <optional>

#include "app/libs/zarvin_core/models/design_config_records.h"
#include "app/libs/zarvin_core/models/design_json_fields.h"
#include "app/libs/zarvin_core/models/text_style.h"
#include "support/libs/json_models/json_serializable_model.h"

// What the three design variants share: the "languages" object, the built-in values of a key, and
// the layer and resolved-variant templates driven by each variant's two field lists.

// Language code to style key to style; a style given as null stays a null.
using DesignLanguages = KeyedList<KeyedList<std::optional<TextStyle>>>;

namespace DesignJson {

struct StyleOrNull {
    using Value = std::optional<TextStyle>;
    static constexpr const char* kExpected = "a text style or null";
    static std::optional<Value> fromJson(const Json& value, const JsonPath& path) {
        return Value(Style::fromJson(value, path));
    }
    static Json toJson(const Value& style) { return Style::toJson(style); }
};

using Languages = Keyed<Keyed<StyleOrNull>>;

}  // namespace DesignJson

// The value of a key in the built-in defaults and in the light and dark presets.
template <class T>
struct DesignBuiltIn {
    T byDefault;
    T light;
    T dark;

    static DesignBuiltIn same(const T& value) { return {value, value, value}; }
    static DesignBuiltIn argb(QRgb byDefault, QRgb light, QRgb dark) {
        return {QColor::fromRgba(byDefault), QColor::fromRgba(light), QColor::fromRgba(dark)};
    }
};

// The families of the built-in styles, each with the fallback family "Pragmatica".
namespace DesignFonts {
inline TextStyle pragmatica(double size, std::optional<double> letterSpacing, double height,
                            std::optional<double> weight, std::optional<double> width) {
    return designTextStyle(QStringLiteral("Pragmatica"), size, letterSpacing, height, weight, width);
}
inline TextStyle helsaDisplay(double size, std::optional<double> letterSpacing, double height,
                              std::optional<double> weight = std::nullopt,
                              std::optional<double> width = std::nullopt) {
    return designTextStyle(QStringLiteral("Helsa Display"), size, letterSpacing, height, weight, width);
}
}  // namespace DesignFonts

// A variant's field lists are X-macros: styles as (member, key, getter, built-in style), colours as
// (member, key, getter, default, light preset, dark preset) with ARGB values. Members are named after
// their keys; getters are those of the resolved variant.
#define DESIGN_VARIANT_STYLE_MEMBER(member, key, getter, style) std::optional<TextStyle> member;
#define DESIGN_VARIANT_COLOR_MEMBER(member, key, getter, byDefault, light, dark) std::optional<QColor> member;
#define DESIGN_VARIANT_STYLE_VISIT(member, key, getter, style) \
    visit(key, DesignBuiltIn<TextStyle>::same(style), layers.member...);
#define DESIGN_VARIANT_COLOR_VISIT(member, key, getter, byDefault, light, dark) \
    visit(key, DesignBuiltIn<QColor>::argb(byDefault, light, dark), layers.member...);
#define DESIGN_VARIANT_STYLE_GETTER(member, key, getter, style) \
    const TextStyle& getter() const {                           \
        return member.value();                                  \
    }
#define DESIGN_VARIANT_COLOR_GETTER(member, key, getter, byDefault, light, dark) \
    const QColor& getter() const {                                               \
        return member.value();                                                   \
    }

// Inside a layer class: its members in writing order (styles, "languages", colours) and the walks
// over its keys. A walk calls visit(key, built-in values, the key's field of each given layer...).
#define DESIGN_VARIANT_LAYER_FIELDS(STYLES, COLORS)              \
    STYLES(DESIGN_VARIANT_STYLE_MEMBER)                          \
    std::optional<DesignLanguages> languages;                    \
    COLORS(DESIGN_VARIANT_COLOR_MEMBER)                          \
    template <class Visit, class... Layers>                      \
    static void forEachStyle(Visit&& visit, Layers&... layers) { \
        STYLES(DESIGN_VARIANT_STYLE_VISIT)                       \
    }                                                            \
    template <class Visit, class... Layers>                      \
    static void forEachColor(Visit&& visit, Layers&... layers) { \
        COLORS(DESIGN_VARIANT_COLOR_VISIT)                       \
    }

// Inside a resolved class: one getter per key.
#define DESIGN_VARIANT_GETTERS(STYLES, COLORS) \
    STYLES(DESIGN_VARIANT_STYLE_GETTER)        \
    COLORS(DESIGN_VARIANT_COLOR_GETTER)

// A variant layer: every key optional, absent keys left out when written.
template <class Layer>
class DesignVariantLayer : public JsonSerializableModel {
public:
    // Unknown keys are ignored; a key of the wrong kind fails the whole layer (JsonReadError).
    static Layer fromJson(const JsonObjectReader& json);
    static Layer fromJson(const Json& json, const JsonPath& path = {});
    Json toJson() const override;

    // Every style key at its built-in style and every colour key at the preset's colour; no
    // "languages".
    static Layer light();
    static Layer dark();

    // The document's global overrides written over this layer, key for key, through JSON: keys the
    // variant does not have are dropped. Without overrides, this object's values as they are.
    Layer copyWithColorStyle(const std::optional<ColorStyles>& styles) const;
    Layer copyWithFontStyle(const std::optional<FontStyles>& styles) const;

private:
    static Layer preset(bool dark);
    template <class Styles>
    Layer copyWithStyles(const std::optional<Styles>& styles) const;
};

// A resolved variant: a layer with every key set and "languages" present (empty when none).
template <class Resolved, class Layer>
class DesignVariantResolved : public Layer {
public:
    // The layer's value for each key, else the value of `defaults`; "languages" from the layer or empty.
    static Resolved fromOptional(const Layer& layer, const Resolved& defaults);

    const DesignLanguages& getLanguages() const { return this->languages.value(); }

protected:
    // The built-in defaults.
    DesignVariantResolved();
};
