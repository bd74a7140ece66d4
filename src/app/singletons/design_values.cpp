/*
 * Keeps the QML singleton's properties as a snapshot: read() copies the design config and the
 * display-scale factors at construction and on each refresh(), which the DesignFollower member
 * triggers; refresh then bumps the revision and emits changed, so all bindings re-read.
 */
#include "app/singletons/design_values.h"

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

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
    // The :: reaches the free functions; unqualified, isDark, dividerSize and designedAsset would
    // name this class's own getters.
    colorTheme_ = ::isDark() ? QStringLiteral("dark") : QStringLiteral("light");
    dividerSize_ = ::dividerSize();
    designedAsset_ = QUrl(QStringLiteral("qrc:/") + ::designedAsset());
    upperCase_ = config.isDefaultUpperCase();
    widthFactor_ = scale->widthFactor();
    heightFactor_ = scale->heightFactor();
    fontFactor_ = scale->fontFactor();
}
