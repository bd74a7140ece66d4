/*
 * Converts a design TextStyle into the QML value type in one pass, filling the font and the
 * line-height pair from the style's optional fields.
 */
#include "app/singletons/text_style_value.h"

#include <QStringList>
#include <algorithm>

#include "app/libs/zarvin_core/models/text_style.h"

namespace {
// Text.ProportionalHeight and Text.FixedHeight.
constexpr int kProportionalHeight = 0;
constexpr int kFixedHeight = 1;
}  // namespace

TextStyleValue TextStyleValue::of(const TextStyle& style) {
    TextStyleValue value;
    // Without a size the style falls back to 14 px.
    value.pixelSize = style.fontSize.value_or(14);
    QStringList families;
    if (!style.fontFamily.isEmpty()) families << style.fontFamily;
    families << style.fontFamilyFallback;
    if (!families.isEmpty()) value.font.setFamilies(families);
    // QFont takes whole pixels of at least 1: 13.6 becomes 14, 0.3 becomes 1.
    value.font.setPixelSize(std::max(1, qRound(value.pixelSize)));
    // Qt 6.4 has no variable axes: the nearest static weight and width.
    if (const auto weight = style.variation(QStringLiteral("wght")))
        value.font.setWeight(static_cast<QFont::Weight>(std::clamp(qRound(*weight), 1, 1000)));
    if (const auto width = style.variation(QStringLiteral("wdth")))
        value.font.setStretch(std::clamp(qRound(*width), 1, 4000));
    if (style.letterSpacing) value.font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing);
    // Height is a multiple of the size: 1.5 at 20 px gives a fixed 30 px line.
    value.lineHeight = style.height ? *style.height * value.pixelSize : 1.0;
    value.lineHeightMode = style.height ? kFixedHeight : kProportionalHeight;
    return value;
}
