/*
 * Holds the pager indicator's page count and current index, and a Look of colours, sizes and text
 * style read from the active design variant. The follower re-reads the Look on every design change
 * and announces it with designChanged. Count and index changes both announce textChanged, because
 * the "i / n" text depends on both.
 */
#include "views/widgets/widget_slider_indicator_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

// The style keeps its design size, so only the design changes the look.
WidgetSliderIndicatorModel::WidgetSliderIndicatorModel(QObject* parent)
    : QObject(parent),
      look_(readLook()),
      design_(
          [this] {
              look_ = readLook();
              emit designChanged();
          },
          DesignFollower::Scale::ignore) {}

void WidgetSliderIndicatorModel::setCount(int count) {
    // Negative counts clamp to 0, so -3 stores 0 and hides both dots and text.
    count = std::max(count, 0);
    if (count == count_) return;
    count_ = count;
    emit countChanged();
    emit textChanged();
}

void WidgetSliderIndicatorModel::setCurrentIndex(int index) {
    // Taken as given, without bounds against count.
    if (index == currentIndex_) return;
    currentIndex_ = index;
    emit currentIndexChanged();
    emit textChanged();
}

QString WidgetSliderIndicatorModel::text() const {
    if (!showsText()) return {};
    // One-based: index 2 of 7 pages reads "3 / 7".
    return QString::number(currentIndex_ + 1) + QStringLiteral(" / ") + QString::number(count_);
}

WidgetSliderIndicatorModel::Look WidgetSliderIndicatorModel::readLook() {
    // isDark is read once here and captured, so the Basic and Modern looks switch with the theme.
    const bool dark = isDark();
    return configSwitch(
        [dark](const DesignConfigBasic& v) {
            Look look;
            look.boxColor = dark ? v.colorBasicF8F8F8() : v.color101010();
            // Only Basic rounds the box; the other variants keep the default radius 0.
            look.boxRadius = 12;
            look.currentDotColor = v.colorSecondaryFEC001();
            look.otherDotColor = Qt::transparent;
            look.otherDotBorderColor = dark ? v.colorLight202020() : v.colorSecondaryFEC001();
            look.otherDotBorderWidth = 1.5;
            look.textBoxColor = look.boxColor;
            look.textColor = dark ? v.colorLight202020() : v.colorPlainFFFFFF();
            look.textStyle = TextStyleValue::of(dark ? v.styleSmall14() : v.styleSmall12());
            return look;
        },
        [](const DesignConfigClassic& v) {
            Look look;
            look.boxColor = v.colorBasic080808();
            look.currentDotColor = v.colorGeneralD1B155();
            look.otherDotColor = v.colorBasicD8D8D8();
            // 102 of 255 makes Classic's inactive dots 40% opaque; Classic also leaves the border
            // width at 0.
            look.otherDotColor.setAlpha(102);
            look.otherDotBorderColor = Qt::transparent;
            look.textBoxColor = look.boxColor;
            look.textColor = v.colorBasicF8F8F8();
            look.textStyle = TextStyleValue::of(v.styleSmall12());
            return look;
        },
        [dark](const DesignConfigModern& v) {
            Look look;
            look.boxColor = dark ? v.colorBasicF0F0F0() : v.colorPlain000000();
            look.currentDotColor = v.colorSecondaryFFDC60();
            look.otherDotColor = Qt::transparent;
            look.otherDotBorderColor = dark ? v.colorBasic202020() : v.colorBasicD0D0D0();
            look.otherDotBorderWidth = 2;
            // Modern is the only variant that shrinks the other dots from the default 10 to 6.
            look.otherDotSize = 6;
            look.textBoxColor = look.boxColor;
            look.textColor = dark ? v.colorBasic202020() : v.colorBasicF0F0F0();
            TextStyle style = v.styleSmall14();
            // Bolds the text through the variable font's weight axis at 700 and tightens the line
            // height to 1.0.
            style.fontVariations.append({QStringLiteral("wght"), 700});
            style.height = 1.0;
            look.textStyle = TextStyleValue::of(style);
            return look;
        });
}
