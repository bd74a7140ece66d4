#include "views/widgets/widget_animated_counter_model.h"

#include <algorithm>
#include <cmath>

#include "support/libs/json_models/decimal.h"

WidgetAnimatedCounterModel::WidgetAnimatedCounterModel(QObject* parent) : QObject(parent) {}

void WidgetAnimatedCounterModel::setValue(double value) {
    if (value == value_) return;
    // Before the first showing the number stands at its value; afterwards it counts from the
    // previous value, even when the count before had not ended.
    startValue_ = shown_ ? value_ : value;
    value_ = value;
    progress_ = shown_ ? 0 : 1;
    emit valueChanged();
    emit textChanged();
    if (shown_) emit countStarted();
}

void WidgetAnimatedCounterModel::setPrefix(const QString& prefix) {
    if (prefix == prefix_) return;
    prefix_ = prefix;
    emit textChanged();
}

void WidgetAnimatedCounterModel::setSuffix(const QString& suffix) {
    if (suffix == suffix_) return;
    suffix_ = suffix;
    emit textChanged();
}

void WidgetAnimatedCounterModel::setThousandsSeparator(const QString& separator) {
    if (separator == separator_) return;
    separator_ = separator;
    emit textChanged();
}

void WidgetAnimatedCounterModel::setDecimalPlaces(int places) {
    places = std::max(places, 0);
    if (places == decimalPlaces_) return;
    decimalPlaces_ = places;
    emit textChanged();
}

void WidgetAnimatedCounterModel::setProgress(double progress) {
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 1.0;
    if (progress == progress_) return;
    progress_ = progress;
    emit textChanged();
}

QString WidgetAnimatedCounterModel::text() const {
    return prefix_ + format(numberAt(startValue_, value_, progress_), decimalPlaces_, separator_) + suffix_;
}

QString WidgetAnimatedCounterModel::endText() const {
    return prefix_ + format(value_, decimalPlaces_, separator_) + suffix_;
}

double WidgetAnimatedCounterModel::numberAt(double start, double end, double progress) {
    if (progress >= 1) return end;
    return start + (end - start) * std::max(progress, 0.0);
}

QString WidgetAnimatedCounterModel::format(double number, int decimalPlaces,
                                           const QString& thousandsSeparator) {
    decimalPlaces = std::max(decimalPlaces, 0);
    // Rounded on the exact decimal of the number, so that 2.675 gives 2.68 as the prices do.
    const Decimal rounded =
        std::isfinite(number) ? Decimal::fromDouble(number).roundHalfAwayFromZero(decimalPlaces) : Decimal();
    const QString digits = rounded.abs().toString();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, thousandsSeparator);
    // A value that rounds to zero carries no sign.
    const QString sign = rounded.sign() < 0 ? QStringLiteral("-") : QString();
    if (decimalPlaces == 0) return sign + whole;
    const QString fraction =
        (point < 0 ? QString() : digits.mid(point + 1)).leftJustified(decimalPlaces, QLatin1Char('0'));
    // With "." between the thousands the fraction follows a ",", so that the two never mix up.
    const QChar decimalPoint = thousandsSeparator == QLatin1String(".") ? QLatin1Char(',') : QLatin1Char('.');
    return sign + whole + decimalPoint + fraction;
}
