#pragma once

#include <QString>

#include "app/models/app_context.h"
#include "support/libs/json_models/decimal.h"

// Rounding of amounts by the context's rule and the price texts of the screens. Stateless; the
// texts carry no currency sign.
class ToolsMapperDecimal {
public:
    // To whole units: none keeps the amount, down goes toward minus infinity, up toward plus infinity.
    static Decimal roundByRule(const Decimal& amount, RoundingRule rule);
    // 2 when the amount rounded half away from zero to two digits has a fraction, else 0.
    static int decimalPlaces(const Decimal& amount);
    // The amount itself (exact decimals need no cleaning of binary noise).
    static Decimal roundDouble(const Decimal& amount) { return amount; }
    // At least two fraction digits, a longer fraction kept: "12.00", "12.50", "12.125".
    static QString twoAfterDot(const Decimal& amount);
    // twoAfterDot with the integer digits grouped by three with no-break spaces: "1 234 567.50".
    static QString roundPrice_twoAfterDot(const Decimal& amount);
    // As roundPrice_twoAfterDot, without the fraction when it is zero: "1 234", "1 234.50".
    static QString roundPrice_optionalDot(const Decimal& amount);
};
