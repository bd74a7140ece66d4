/*
 * Formats decimals as text by building on twoAfterDot: grouping inserts no-break spaces into its
 * integer part, and the optional-dot form drops a zero fraction from the grouped text.
 */
#include "app/tools/tools_mapper_decimal.h"

Decimal ToolsMapperDecimal::roundByRule(const Decimal& amount, RoundingRule rule) {
    switch (rule) {
        case RoundingRule::none:
            return amount;
        case RoundingRule::down:
            return amount.floor();
        case RoundingRule::up:
            return amount.ceil();
    }
    // Reached only for a value outside the three rules; the amount is kept.
    return amount;
}

int ToolsMapperDecimal::decimalPlaces(const Decimal& amount) {
    // Normalised: a fraction is left exactly when the rounded value keeps a non-zero digit after the point.
    return amount.roundHalfAwayFromZero(2).isInteger() ? 0 : 2;
}

QString ToolsMapperDecimal::twoAfterDot(const Decimal& amount) {
    QString text = roundDouble(amount).toString();
    const qsizetype point = text.indexOf(QChar('.'));
    if (point < 0) return text + QStringLiteral(".00");
    // One fraction digit is padded: "12.5" becomes "12.50".
    if (text.size() - point - 1 == 1) text += QChar('0');
    return text;
}

QString ToolsMapperDecimal::roundPrice_twoAfterDot(const Decimal& amount) {
    const QString text = twoAfterDot(amount);
    const qsizetype point = text.indexOf(QChar('.'));
    QString integer = text.left(point);
    const QString fraction = text.mid(point + 1);
    // Only the digits are grouped; a sign stays in front of them.
    QString sign;
    if (integer.startsWith(QChar('-'))) {
        sign = QStringLiteral("-");
        integer.remove(0, 1);
    }
    QString grouped;
    const qsizetype length = integer.size();
    for (qsizetype i = 0; i < length; ++i) {
        // Spaces go before each digit that has a multiple of three digits after it: "1234567"
        // (length 7) gets them before i = 1 and i = 4, giving "1 234 567".
        if (i > 0 && (length - i) % 3 == 0) grouped += QChar(0x00A0);
        grouped += integer.at(i);
    }
    return sign + grouped + QChar('.') + fraction;
}

QString ToolsMapperDecimal::roundPrice_optionalDot(const Decimal& amount) {
    const QString text = roundPrice_twoAfterDot(amount);
    const qsizetype point = text.indexOf(QChar('.'));
    const QString fraction = text.mid(point + 1);
    if (fraction == QLatin1String("0") || fraction == QLatin1String("00")) return text.left(point);
    return text;
}
