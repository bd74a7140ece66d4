/*
 * Looks up a style's font variation values and builds the fixed text styles of the design
 * variants.
 */
#include "app/libs/zarvin_core/models/text_style.h"

std::optional<double> TextStyle::variation(const QString& axis) const {
    std::optional<double> value;
    // The loop never stops early, so a later entry with the same tag wins: [{wght,400},{wght,700}]
    // gives 700.
    for (const FontVariation& variation : fontVariations) {
        if (variation.axis == axis) value = variation.value;
    }
    return value;
}

TextStyle designTextStyle(const QString& family, double size, std::optional<double> letterSpacing,
                          double height, std::optional<double> weight, std::optional<double> width) {
    TextStyle style;
    style.fontFamily = family;
    style.fontSize = size;
    style.letterSpacing = letterSpacing;
    style.height = height;
    style.fontFamilyFallback = {QStringLiteral("Pragmatica")};
    // Each axis is pushed on its own when its value is given, wght before wdth; with neither, the
    // list stays empty.
    if (weight) style.fontVariations.push_back({QStringLiteral("wght"), *weight});
    if (width) style.fontVariations.push_back({QStringLiteral("wdth"), *width});
    return style;
}
