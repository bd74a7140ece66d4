#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One font variation axis of a style: a four-letter tag ("wght", "wdth") and its value.
struct FontVariation {
    QString axis;
    double value = 0.0;

    bool operator==(const FontVariation&) const = default;
};

// A text style of the design: what the design document says about a font, nothing about colour or
// decoration. Sizes are in the design's own unit; the views scale them.
struct TextStyle {
    std::optional<double> fontSize;
    std::optional<double> letterSpacing;  // absolute, in the unit of the size
    std::optional<double> height;         // line height as a multiple of the size
    QString fontFamily;
    QStringList fontFamilyFallback;
    QList<FontVariation> fontVariations;

    bool operator==(const TextStyle&) const = default;

    // The value of the last axis with this tag, if any.
    std::optional<double> variation(const QString& axis) const;
};

// A built-in style of the design variants: the family with the fallback family "Pragmatica", and the
// "wght" and "wdth" axes when both are given.
TextStyle designTextStyle(const QString& family, double size, std::optional<double> letterSpacing,
                          double height, std::optional<double> weight = std::nullopt,
                          std::optional<double> width = std::nullopt);
