#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "support/libs/json_models/json_serializable_model.h"

// Value conversions of the design document and the price texts. Stateless.
class ToolsMapper {
public:
    // "#RRGGBB", "RRGGBB" (opaque), "#AARRGGBB", "AARRGGBB"; a text of another length is read without
    // the opaque prefix. Throws std::invalid_argument for a text that is not hexadecimal.
    static QColor asColor(const QString& text);

    // Numbers as they are, none as none, anything else read from its text without blanks; none when
    // that fails.
    static std::optional<double> asDoubleNullable(const Json& value);

    // Two fraction digits, cut towards zero on the number's shortest decimal text: 1.999 -> "1.99",
    // 1.13 -> "1.13", 2 -> "2.00". Throws std::invalid_argument for infinities and NaN.
    static QString twoAfterDot(double number);
    // twoAfterDot with the integer part grouped by three with no-break spaces: "1 234 567.89".
    static QString roundPrice_twoAfterDot(double number);
    // roundPrice_twoAfterDot without a zero fraction: "1 500", "1 500.50".
    static QString roundPrice_optionalDot(double number);
};
