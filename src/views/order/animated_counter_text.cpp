/*
 * Formats a number as prefix, digits with thousands grouping and a fixed count of decimals, then
 * suffix. Each setter ignores an equal value and otherwise emits changed, so the text property is
 * read again.
 */
#include "views/order/animated_counter_text.h"

#include <cmath>

#include "support/libs/json_models/decimal.h"

void AnimatedCounterText::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    emit changed();
}

void AnimatedCounterText::setPrefix(const QString& prefix) {
    if (prefix == prefix_) return;
    prefix_ = prefix;
    emit changed();
}

void AnimatedCounterText::setSuffix(const QString& suffix) {
    if (suffix == suffix_) return;
    suffix_ = suffix;
    emit changed();
}

void AnimatedCounterText::setSeparator(const QString& separator) {
    if (separator == separator_) return;
    separator_ = separator;
    emit changed();
}

void AnimatedCounterText::setDecimalPlaces(int places) {
    // Negative counts are held as 0, which means no fraction and no decimal point.
    places = std::max(places, 0);
    if (places == decimalPlaces_) return;
    decimalPlaces_ = places;
    emit changed();
}

QString AnimatedCounterText::text() const {
    return prefix_ + format(value_, separator_, decimalPlaces_) + suffix_;
}

QString AnimatedCounterText::format(double value, const QString& separator, int decimalPlaces) {
    // NaN and infinities show as 0.
    if (!std::isfinite(value)) value = 0;
    // Through the exact decimal, so that halves round away from zero as everywhere else.
    const Decimal rounded = Decimal::fromDouble(value).roundHalfAwayFromZero(decimalPlaces);
    // The digits come from the absolute value; the sign is added at the end.
    QString digits = rounded.abs().toString();
    qsizetype point = digits.indexOf(QChar('.'));
    QString integer = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // Pads the fraction with zeros: 1.5 at 2 places gives "50".
    if (decimalPlaces > 0) fraction = fraction.leftJustified(decimalPlaces, QChar('0'));
    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // A separator goes before every digit that has a multiple of 3 digits after it: "1234567"
        // with " " gives "1 234 567".
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += separator;
        grouped += integer.at(i);
    }
    const QString sign = rounded.sign() < 0 ? QStringLiteral("-") : QString();
    if (decimalPlaces == 0) return sign + grouped;
    // With separator "." the point is ","; any other separator, even an empty one, gives ".":
    // 1234.5 with "," at 2 places gives "1,234.50".
    const QString decimalPoint = separator == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
    return sign + grouped + decimalPoint + fraction;
}
