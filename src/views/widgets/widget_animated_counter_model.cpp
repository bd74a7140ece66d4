#include "views/widgets/widget_animated_counter_model.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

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

double WidgetAnimatedCounterModel::numberAt(double start, double end, double progress) {
    if (progress >= 1) return end;
    return start + (end - start) * std::max(progress, 0.0);
}

QString WidgetAnimatedCounterModel::format(double number, int decimalPlaces,
                                           const QString& thousandsSeparator) {
    if (!std::isfinite(number)) number = 0;
    QString digits = QString::number(std::fabs(number), 'f', std::max(decimalPlaces, 0));
    // A value that rounds to zero carries no sign.
    const bool negative = number < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    QString whole = point < 0 ? digits : digits.left(point);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, thousandsSeparator);
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}
