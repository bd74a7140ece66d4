/*
 * Turns a page's background colour, optional status colour and systemBars switch into a
 * SystemBarStyle and hands it to the platform's SystemBars singleton. Each setter ignores an
 * unchanged value, emits inputsChanged and calls update, which the design follower also calls on a
 * design change. update styles by the status colour, or by the background when there is none, and
 * emits styleChanged only when the computed style differs from the stored one.
 */
#include "views/widgets/widget_app_scaffold_model.h"

#include <cmath>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

namespace {
double linear(double channel) {
    // sRGB channel to linear light: 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214, while
    // channels at or below 0.03928 take the straight segment.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
}  // namespace

WidgetAppScaffoldModel::WidgetAppScaffoldModel(QObject* parent) : QObject(parent) {}

void WidgetAppScaffoldModel::setBackgroundColor(const QColor& color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    emit inputsChanged();
    update();
}

QVariant WidgetAppScaffoldModel::statusColor() const {
    return statusColor_ ? QVariant(*statusColor_) : QVariant();
}

void WidgetAppScaffoldModel::setStatusColor(const QVariant& color) {
    std::optional<QColor> value;
    // Null, undefined and values that don't convert to a valid QColor all become no status colour,
    // so the background decides.
    if (color.isValid() && !color.isNull()) {
        const QColor converted = color.value<QColor>();
        if (converted.isValid()) value = converted;
    }
    if (value == statusColor_) return;
    statusColor_ = value;
    emit inputsChanged();
    update();
}

void WidgetAppScaffoldModel::setSystemBars(bool on) {
    if (on == systemBars_) return;
    systemBars_ = on;
    emit inputsChanged();
    update();
}

double WidgetAppScaffoldModel::relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

bool WidgetAppScaffoldModel::isLight(const QColor& color) {
    const double lifted = relativeLuminance(color) + 0.05;
    // (L + 0.05)² > 0.05 × 1.05 is the same as black contrasting with the colour more than white
    // does; mid grey 128 has L of about 0.216, giving 0.071, so it counts as light.
    return lifted * lifted > 0.0525;
}

SystemBarStyle WidgetAppScaffoldModel::styleFor(const QColor& statusColor) {
    using Brightness = SystemBarStyle::Brightness;
    SystemBarStyle style;
    style.statusBarColor = Qt::transparent;
    style.navigationBarColor =
        configSwitch([](const DesignConfigBasic& v) { return v.colorLight202020(); },
                     [](const DesignConfigClassic& v) {
                         // ::isLight() is the argument-free global, not this class's static
                         // overload.
                         return ::isLight() ? v.colorSuperDark303030() : v.colorBasic080808();
                     },
                     [](const DesignConfigModern& v) { return v.colorBasic202020(); });
    const bool light = isLight(statusColor);
    style.statusBarBrightness = light ? Brightness::light : Brightness::dark;
    style.statusBarIconBrightness = light ? Brightness::dark : Brightness::light;
    return style;
}

void WidgetAppScaffoldModel::update() {
    // With the bars off, the stored style keeps its last value and nothing reaches the platform.
    if (!systemBars_) return;
    const SystemBarStyle style = styleFor(statusColor_.value_or(backgroundColor_));
    if (!(style == style_)) {
        style_ = style;
        emit styleChanged();
    }
    // Sent even when the style is unchanged, so each update call reasserts it on the platform.
    SystemBars::instance().setStyle(style_);
}
