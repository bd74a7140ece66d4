/*
 * Computes the icon's tint, either the given colour or the variant's default, and the tinting
 * provider's address for the asset in that tint. `classBegin` installs that provider on the engine
 * while the component is being created.
 */
#include "views/widgets/designed/widget_app_icon_model.h"

#include <QQmlEngine>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "support/tools/tinted_icon_provider.h"

WidgetAppIconModel::WidgetAppIconModel(QObject* parent) : DesignedViewModel(parent) {
    read();
}

void WidgetAppIconModel::classBegin() {
    TintedIconProvider::install(qmlEngine(this));
}

void WidgetAppIconModel::read() {
    tint_ = color_.isValid() ? color_
                             : configSwitch([](const DesignConfigBasic& v) { return v.color101010(); },
                                            [](const DesignConfigClassic& v) { return v.colorBasicD8D8D8(); },
                                            [](const DesignConfigModern& v) { return v.colorBasic202020(); });
    // Without an asset the address is empty, so no image is requested.
    source_ = assetPath_.isEmpty() ? QUrl() : QUrl(TintedIconProvider::source(assetPath_, tint_));
}
