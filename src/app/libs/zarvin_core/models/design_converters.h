#pragma once

#include <QColor>
#include <optional>

#include "app/libs/zarvin_core/models/text_style.h"
#include "support/libs/json_models/json_reader.h"

// Value converters of the design documents. Each gives none for JSON null; the colour and text-style
// readers throw JsonReadError for a value they cannot read, the number reader never fails.

// "#1e1e1e", "1e1e1e" (opaque), "#801e1e1e", "801e1e1e"; written as "#" and eight lower-case digits
// of the ARGB value.
struct ColorConverterNullable {
    using Value = QColor;
    static std::optional<QColor> fromJson(const Json& value, const JsonPath& path = {});
    static Json toJson(const std::optional<QColor>& color);
};

// A number, or a text holding one ("12", " 1 2 "); anything unreadable, and any non-finite number,
// is none. Non-finite numbers are written as null, so a document always survives JSON text.
struct DoubleNullableStringConverter {
    using Value = double;
    static std::optional<double> fromJson(const Json& value, const JsonPath& path = {});
    static Json toJson(const std::optional<double>& number);
};

// The text style object: "size", "letter_spacing" (percent of the size), "width" and "weight" (the
// "wdth" and "wght" axes), "height" and the required "font_family".
struct TextStyleConverter {
    static TextStyle fromJson(const Json& value, const JsonPath& path = {});
    static Json toJson(const TextStyle& style);
    // A family given as a font file path keeps its file name without extensions.
    static QString familyFromJson(const QString& text);
};

struct TextStyleConverterNullable {
    using Value = TextStyle;
    static std::optional<TextStyle> fromJson(const Json& value, const JsonPath& path = {});
    static Json toJson(const std::optional<TextStyle>& style);
};
