/*
 * Implements the value converters: colours as ARGB hex text, numbers that may arrive as text, and
 * text-style objects whose letter spacing is stored as a percentage of the font size. Every number
 * passes through finiteOrNone on the way in and out, so infinities and NaN become none on read and
 * null on write. The text-style converter uses the number converter for each numeric key and keeps
 * weight and width as the wght and wdth font-variation axes. The nullable wrapper only adds the
 * null case.
 */
#include "app/libs/zarvin_core/models/design_converters.h"

#include <cmath>
#include <stdexcept>

#include "support/tools/tools_mapper.h"

namespace {

// Standard OpenType variation axis tags, used both to store and to look up weight and width in
// TextStyle::fontVariations.
const QString kWeightAxis = QStringLiteral("wght");
const QString kWidthAxis = QStringLiteral("wdth");

// An absent value stays absent; a present NaN or infinity becomes none.
std::optional<double> finiteOrNone(std::optional<double> number) {
    if (number && !std::isfinite(*number)) return std::nullopt;
    return number;
}

}  // namespace

// ColorConverterNullable

std::optional<QColor> ColorConverterNullable::fromJson(const Json& value, const JsonPath& path) {
    // Null is checked first, so it gives none instead of a type failure from asString.
    if (value.is_null()) return std::nullopt;
    const QString text = JsonObjectReader::asString(value, path);
    // asColor reports unreadable text with std::invalid_argument, whose message is passed to fail
    // with this field's path so the error names where it happened.
    try {
        return ToolsMapper::asColor(text);
    } catch (const std::invalid_argument& error) {
        JsonObjectReader::fail(path, error.what());
    }
}

Json ColorConverterNullable::toJson(const std::optional<QColor>& color) {
    if (!color) return nullptr;
    // Width 8, base 16 and '0' padding give lower-case digits with alpha first, e.g. rgba
    // 0x801E1E1E gives "#801e1e1e" and fully transparent black gives "#00000000".
    return QStringLiteral("#%1").arg(color->rgba(), 8, 16, QLatin1Char('0'));
}

// DoubleNullableStringConverter

std::optional<double> DoubleNullableStringConverter::fromJson(const Json& value, const JsonPath&) {
    // The path is ignored because this reader never fails; unreadable input is none.
    return finiteOrNone(ToolsMapper::asDoubleNullable(value));
}

Json DoubleNullableStringConverter::toJson(const std::optional<double>& number) {
    // Absent, NaN or infinite numbers are all written as null.
    if (!finiteOrNone(number)) return nullptr;
    return *number;
}

// TextStyleConverter

QString TextStyleConverter::familyFromJson(const QString& text) {
    QString family = text;
    const qsizetype slash = family.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) family = family.mid(slash + 1);
    const qsizetype dot = family.indexOf(QLatin1Char('.'));
    if (dot >= 0) family = family.left(dot);
    return family;
}

TextStyle TextStyleConverter::fromJson(const Json& value, const JsonPath& path) {
    const JsonObjectReader json(value, path);
    // An absent key gives none without calling the converter; a present but unreadable value also
    // gives none, so only font_family can fail the style.
    const auto number = [&json](std::string_view key) -> std::optional<double> {
        const Json* found = json.find(key);
        return found ? DoubleNullableStringConverter::fromJson(*found) : std::nullopt;
    };

    TextStyle style;
    style.fontFamily = familyFromJson(json.requireString("font_family"));
    // The fallback is always set, whatever family the document names.
    style.fontFamilyFallback = {QStringLiteral("Pragmatica")};
    style.fontSize = number("size");
    style.height = number("height");
    const std::optional<double> percent = number("letter_spacing");
    // Size times percent, then divided by 100: the writer undoes exactly these steps. At size 0 the
    // percentage cannot be written back, so there is no spacing either.
    if (style.fontSize && percent && *style.fontSize != 0.0) {
        // E.g. size 12 and "letter_spacing" 4 give 12 * 4 / 100 = 0.48; a product that overflows
        // to infinity leaves the spacing unset.
        style.letterSpacing = finiteOrNone(*style.fontSize * *percent / 100);
    }
    // Each axis is added only when its number reads, so an unreadable weight leaves no wght entry
    // and toJson then omits "weight".
    if (const auto weight = number("weight")) style.fontVariations.push_back({kWeightAxis, *weight});
    if (const auto width = number("width")) style.fontVariations.push_back({kWidthAxis, *width});
    return style;
}

Json TextStyleConverter::toJson(const TextStyle& style) {
    std::optional<double> percent;
    // Reverses the reader, e.g. 0.48 / 12 * 100 = 4; at size 0 the division yields infinity or
    // NaN, which the number converter writes as null.
    if (style.fontSize && style.letterSpacing) percent = *style.letterSpacing / *style.fontSize * 100;

    Json json = Json::object();
    // size, height, font_family and letter_spacing are always written, as null when unset; weight
    // and width appear only when the style carries those axes.
    json["size"] = DoubleNullableStringConverter::toJson(style.fontSize);
    json["height"] = DoubleNullableStringConverter::toJson(style.height);
    json["font_family"] = style.fontFamily;
    json["letter_spacing"] = DoubleNullableStringConverter::toJson(percent);
    if (const auto weight = style.variation(kWeightAxis)) {
        json["weight"] = DoubleNullableStringConverter::toJson(weight);
    }
    if (const auto width = style.variation(kWidthAxis)) {
        json["width"] = DoubleNullableStringConverter::toJson(width);
    }
    return json;
}

// TextStyleConverterNullable

std::optional<TextStyle> TextStyleConverterNullable::fromJson(const Json& value, const JsonPath& path) {
    // Null is handled here because TextStyleConverter::fromJson would demand a font_family from
    // it.
    if (value.is_null()) return std::nullopt;
    return TextStyleConverter::fromJson(value, path);
}

Json TextStyleConverterNullable::toJson(const std::optional<TextStyle>& style) {
    return style ? TextStyleConverter::toJson(*style) : Json(nullptr);
}
