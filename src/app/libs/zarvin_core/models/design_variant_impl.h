/*
 * Defines the layer and resolved-variant templates in terms of each layer's forEachStyle and
 * forEachColor walks, where every operation is a lambda given the key, its built-in values and the
 * matching field of each layer passed in. KindOf picks the converter from a field's optional value
 * type, so one lambda reads or writes styles and colours alike. Layers read and write in the order
 * styles, languages, colours. light and dark fill fields from the presets, the resolved
 * constructor from the defaults, and fromOptional merges a layer over a resolved default key by
 * key.
 */
#pragma once

// Definitions of the variant templates; included by the variant sources, which instantiate them.

#include <type_traits>

#include "app/libs/zarvin_core/models/design_variant.h"

namespace DesignJson {

// Only TextStyle and QColor have a kind, so a variant member of any other type does not compile.
template <class T>
struct KindOf;
template <>
struct KindOf<TextStyle> {
    using type = Style;
};
template <>
struct KindOf<QColor> {
    using type = Colour;
};

// The kind of an optional member.
template <class Field>
using KindOfField = typename KindOf<typename std::remove_cvref_t<Field>::value_type>::type;

}  // namespace DesignJson

template <class Layer>
Layer DesignVariantLayer<Layer>::fromJson(const JsonObjectReader& json) {
    Layer layer;
    // Reading ignores the built-in values and uses only the key and the layer's field.
    const auto read = [&json](const char* key, const auto&, auto& field) {
        field = DesignJson::read<DesignJson::KindOfField<decltype(field)>>(json, key);
    };
    Layer::forEachStyle(read, layer);
    layer.languages = DesignJson::read<DesignJson::Languages>(json, "languages");
    Layer::forEachColor(read, layer);
    return layer;
}

template <class Layer>
Layer DesignVariantLayer<Layer>::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

template <class Layer>
Json DesignVariantLayer<Layer>::toJson() const {
    // The CRTP cast reaches the derived layer's members, which the walks name directly.
    const Layer& self = static_cast<const Layer&>(*this);
    Json json = Json::object();
    const auto write = [&json](const char* key, const auto&, const auto& field) {
        DesignJson::write<DesignJson::KindOfField<decltype(field)>>(json, key, field);
    };
    Layer::forEachStyle(write, self);
    DesignJson::write<DesignJson::Languages>(json, "languages", self.languages);
    Layer::forEachColor(write, self);
    return json;
}

template <class Layer>
Layer DesignVariantLayer<Layer>::preset(bool dark) {
    Layer layer;
    // languages is never touched here, so presets carry none and toJson omits it.
    const auto set = [dark](const char*, const auto& builtIn, auto& field) {
        field = dark ? builtIn.dark : builtIn.light;
    };
    Layer::forEachStyle(set, layer);
    Layer::forEachColor(set, layer);
    return layer;
}

template <class Layer>
Layer DesignVariantLayer<Layer>::light() {
    return preset(false);
}

template <class Layer>
Layer DesignVariantLayer<Layer>::dark() {
    return preset(true);
}

template <class Layer>
template <class Styles>
Layer DesignVariantLayer<Layer>::copyWithStyles(const std::optional<Styles>& styles) const {
    // Without overrides the layer is copied as it is, with no JSON round trip.
    if (!styles) return static_cast<const Layer&>(*this);
    Json json = toJson();
    const Json overrides = styles->toJson();
    // Each key the override set carries replaces the layer's value, e.g. a "general" override
    // replaces it. fromJson then keeps only the keys the layer declares, so for the modern variant
    // a superdark or title override is dropped.
    for (const auto& [key, value] : overrides.items()) json[key] = value;
    return fromJson(json);
}

template <class Layer>
Layer DesignVariantLayer<Layer>::copyWithColorStyle(const std::optional<ColorStyles>& styles) const {
    return copyWithStyles(styles);
}

template <class Layer>
Layer DesignVariantLayer<Layer>::copyWithFontStyle(const std::optional<FontStyles>& styles) const {
    return copyWithStyles(styles);
}

template <class Resolved, class Layer>
DesignVariantResolved<Resolved, Layer>::DesignVariantResolved() {
    // Every style and colour takes its byDefault value; languages becomes an empty list, not none,
    // which getLanguages relies on.
    const auto set = [](const char*, const auto& builtIn, auto& field) { field = builtIn.byDefault; };
    Layer::forEachStyle(set, *this);
    Layer::forEachColor(set, *this);
    this->languages = DesignLanguages{};
}

template <class Resolved, class Layer>
Resolved DesignVariantResolved<Resolved, Layer>::fromOptional(const Layer& layer, const Resolved& defaults) {
    // Starts from the built-in defaults; pick then overwrites every style and colour field.
    Resolved resolved;
    // Whole optionals are compared, so the layer's value wins whenever it is set; a defaults
    // object built by the constructor has every key set, so each resolved key ends up set.
    const auto pick = [](const char*, const auto&, auto& field, const auto& fromLayer,
                         const auto& fromDefaults) { field = fromLayer ? fromLayer : fromDefaults; };
    Layer::forEachStyle(pick, resolved, layer, defaults);
    Layer::forEachColor(pick, resolved, layer, defaults);
    // Languages come only from the layer; those of defaults are never used.
    resolved.languages = layer.languages ? *layer.languages : DesignLanguages{};
    return resolved;
}
