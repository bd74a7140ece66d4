/*
 * Implements DesignConfig's reading and writing from its field list. It also provides copyWith for
 * swapping the variant layers, the preset and option queries, and the loose boolean reader used
 * for "caps".
 */
#include "app/libs/zarvin_core/models/design_config.h"

DesignConfig DesignConfig::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

DESIGN_JSON_DEFINE_IO(DesignConfig, DESIGN_CONFIG_FIELDS)

DesignConfig DesignConfig::copyWith(const Slot<DesignConfigBasicOptional>& basic,
                                    const Slot<DesignConfigClassicOptional>& classic,
                                    const Slot<DesignConfigModernOptional>& modern) const {
    // Starts from a full copy, so every field outside the three variant slots carries over. For
    // example, copyWith(std::nullopt, std::optional<DesignConfigClassicOptional>{}) keeps basic
    // and modern and leaves classic absent.
    DesignConfig copy = *this;
    if (basic) copy.designConfigBasic = *basic;
    if (classic) copy.designConfigClassic = *classic;
    if (modern) copy.designConfigModern = *modern;
    return copy;
}

bool DesignConfig::isBasic() const {
    return preset == QLatin1String("basic");
}

bool DesignConfig::isClassic() const {
    return preset == QLatin1String("classic");
}

bool DesignConfig::isModern() const {
    return preset == QLatin1String("modern");
}

bool DesignConfig::isDefaultUpperCase() const {
    // An absent caps means upper case. A caps value that designLooseBool cannot read, such as
    // "maybe" or 2, also falls back to true.
    return !caps || designLooseBool(*caps).value_or(true);
}

ProductImageShape DesignConfig::getProductImageShape() const {
    // Any other value, an absent one included, gives square. The comparison is case-sensitive, so
    // "Rectangle" is square.
    return productImageShape == QLatin1String("rectangle") ? ProductImageShape::rectangle
                                                           : ProductImageShape::square;
}

std::optional<bool> designLooseBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        // Only exactly 1 or 0 count, so 2 or 0.5 give none.
        if (value == 1) return true;
        if (value == 0) return false;
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    // Lower-cased first, so "YES" and "Off" match. Spaces are not trimmed, so " yes" gives none.
    const QString text = QString::fromStdString(value.get<std::string>()).toLower();
    for (const char* yes : {"true", "1", "yes", "on"}) {
        if (text == QLatin1String(yes)) return true;
    }
    for (const char* no : {"false", "0", "no", "off"}) {
        if (text == QLatin1String(no)) return false;
    }
    return std::nullopt;
}
