#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFont>
#include <QObject>

struct TextStyle;

// A design text style as QML reads it, typed so that the QML tools check every name: the font (family,
// pixel size, weight, stretch, letter spacing), its pixel size, and the line height with its mode
// (Text.FixedHeight for a style with a height, else Text.ProportionalHeight 1.0).
struct TextStyleValue {
    Q_GADGET
    QML_VALUE_TYPE(textStyleValue)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(double pixelSize MEMBER pixelSize)
    Q_PROPERTY(double lineHeight MEMBER lineHeight)
    Q_PROPERTY(int lineHeightMode MEMBER lineHeightMode)

public:
    QFont font;
    double pixelSize = 14;
    double lineHeight = 1;
    int lineHeightMode = 0;

    // At the style's own size (a style from textSwitch is already scaled): the family before its
    // fallbacks, "wght" as the weight, "wdth" as the stretch, absolute letter spacing, a fixed line
    // height of height times size (proportional 1.0 without a height).
    static TextStyleValue of(const TextStyle& style);

    bool operator==(const TextStyleValue&) const = default;
};
