/*
 * Implements ToolsMapper: colours are read as hexadecimal ARGB, JSON values as optional doubles,
 * and prices are cut on Decimal's text, then grouped; roundPrice_optionalDot builds on
 * roundPrice_twoAfterDot, which builds on twoAfterDot.
 */
#include "support/tools/tools_mapper.h"

#include <algorithm>
#include <stdexcept>

#include "support/libs/json_models/decimal.h"

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

QString grouped(const QString& digits) {
    QString result;
    const qsizetype length = digits.size();
    for (qsizetype i = 0; i < length; ++i) {
        // A no-break space goes before each digit whose count of remaining digits is a multiple of
        // three: "1234567" gets one at i = 1 and i = 4, giving "1 234 567".
        if (i > 0 && (length - i) % 3 == 0) result += kNoBreakSpace;
        result += digits[i];
    }
    return result;
}

}  // namespace

QColor ToolsMapper::asColor(const QString& text) {
    // The length test counts the '#': "#FF0000" (7) becomes "ffFF0000", while "#80FF0000" (9) gets
    // no prefix.
    QString hex = (text.size() == 6 || text.size() == 7) ? QStringLiteral("ff") : QString();
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    // Only the first '#' is removed; a second one fails the digit check.
    hex += hash < 0 ? text : QString(text).remove(hash, 1);

    // Up to 16 digits fit the 64-bit value; the colour takes its low 32 bits.
    const bool valid = !hex.isEmpty() && hex.size() <= 16 && std::all_of(hex.begin(), hex.end(), isHexDigit);
    if (!valid) throw std::invalid_argument("not a hexadecimal colour: " + text.toStdString());
    const qulonglong value = hex.toULongLong(nullptr, 16);
    // Alpha comes from bits 24 to 31: "ff336699" gives red 0x33, green 0x66, blue 0x99, alpha
    // 0xff.
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, (value >> 24) & 0xFF);
}

std::optional<double> ToolsMapper::asDoubleNullable(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer()) {
        // Unsigned values are read as unsigned, so those above the signed range stay positive.
        return value.is_number_unsigned() ? static_cast<double>(value.get<Json::number_unsigned_t>())
                                          : static_cast<double>(value.get<Json::number_integer_t>());
    }
    if (value.is_number_float()) return value.get<double>();

    // Other values, such as booleans, are read from their JSON text: true gives "true", which
    // fails to parse, so none.
    QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                     : QString::fromStdString(value.dump());
    text.remove(QLatin1Char(' '));
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return parsed;
}

QString ToolsMapper::twoAfterDot(double number) {
    // On the decimal text, not number * 100 in binary: 1.13 * 100 is 112.99999999999999.
    QString text = Decimal::fromDouble(number).truncate(2).toString();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) return text + QStringLiteral(".00");
    // One fraction digit is padded: "1.5" becomes "1.50".
    if (text.size() - dot - 1 == 1) text += QLatin1Char('0');
    return text;
}

QString ToolsMapper::roundPrice_twoAfterDot(double number) {
    const QString text = twoAfterDot(number);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString integer = text.left(dot);
    const bool negative = integer.startsWith(QLatin1Char('-'));
    // The sign is taken off before grouping, so -1234.5 gives "-1 234.50".
    if (negative) integer.remove(0, 1);
    return (negative ? QStringLiteral("-") : QString()) + grouped(integer) + text.mid(dot);
}

QString ToolsMapper::roundPrice_optionalDot(double number) {
    const QString text = roundPrice_twoAfterDot(number);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString fraction = text.mid(dot + 1);
    // A zero fraction is dropped: "1 500.00" gives "1 500".
    if (fraction == QStringLiteral("0") || fraction == QStringLiteral("00")) return text.left(dot);
    return text;
}
