#include "app/singletons/text_style_value.h"

#include <QVariantMap>

#include "app/singletons/design_values.h"

TextStyleValue TextStyleValue::of(const TextStyle& style) {
    // The one reading of a style stays qmlTextStyle's; this is its typed form.
    const QVariantMap read = qmlTextStyle(style);
    TextStyleValue value;
    value.font = read.value(QStringLiteral("font")).value<QFont>();
    value.pixelSize = read.value(QStringLiteral("pixelSize")).toDouble();
    value.lineHeight = read.value(QStringLiteral("lineHeight")).toDouble();
    value.lineHeightMode = read.value(QStringLiteral("lineHeightMode")).toInt();
    return value;
}
