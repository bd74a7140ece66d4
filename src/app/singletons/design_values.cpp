#include "app/singletons/design_values.h"

#include <QFont>
#include <algorithm>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

namespace {
// Text.ProportionalHeight and Text.FixedHeight.
constexpr int kProportionalHeight = 0;
constexpr int kFixedHeight = 1;
}  // namespace

QVariantMap qmlTextStyle(const TextStyle& style) {
    const double size = style.fontSize.value_or(14);
    QFont font;
    QStringList families;
    if (!style.fontFamily.isEmpty()) families << style.fontFamily;
    families << style.fontFamilyFallback;
    if (!families.isEmpty()) font.setFamilies(families);
    font.setPixelSize(std::max(1, qRound(size)));
    // Qt 6.4 has no variable axes: the nearest static weight and width.
    if (const auto weight = style.variation(QStringLiteral("wght")))
        font.setWeight(static_cast<QFont::Weight>(std::clamp(qRound(*weight), 1, 1000)));
    if (const auto width = style.variation(QStringLiteral("wdth")))
        font.setStretch(std::clamp(qRound(*width), 1, 4000));
    if (style.letterSpacing) font.setLetterSpacing(QFont::AbsoluteSpacing, *style.letterSpacing);
    return {
        {QStringLiteral("font"), font},
        {QStringLiteral("pixelSize"), size},
        {QStringLiteral("lineHeight"), style.height ? *style.height * size : 1.0},
        {QStringLiteral("lineHeightMode"), style.height ? kFixedHeight : kProportionalHeight},
    };
}

DesignValues::DesignValues(QObject* parent) : QObject(parent) {
    read();
}

void DesignValues::refresh() {
    read();
    ++revision_;
    emit changed();
}

void DesignValues::read() {
    const auto design = di.get<ServiceZarvinDesign>();
    const auto scale = di.get<ServiceDisplayScale>();
    const DesignConfig& config = design->designConfig();
    preset_ = config.preset.value_or(QString());
    variant_ = configSwitch([](const DesignConfigBasic&) { return QStringLiteral("basic"); },
                            [](const DesignConfigClassic&) { return QStringLiteral("classic"); },
                            [](const DesignConfigModern&) { return QStringLiteral("modern"); });
    colorTheme_ = ::isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    dividerSize_ = ::dividerSize();
    designedAsset_ = QUrl(QStringLiteral("qrc:/") + ::designedAsset());
    upperCase_ = config.isDefaultUpperCase();
    widthFactor_ = scale->widthFactor();
    heightFactor_ = scale->heightFactor();
    fontFactor_ = scale->fontFactor();
}
