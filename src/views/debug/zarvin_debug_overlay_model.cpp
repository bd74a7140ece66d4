#include "views/debug/zarvin_debug_overlay_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "support/app/di.h"

ZarvinDebugOverlayModel::ZarvinDebugOverlayModel(QObject* parent) : DesignBoundModel(parent) {
    designChanged();
}

void ZarvinDebugOverlayModel::designChanged() {
    settings_ = di.get<ServiceZarvinDebug>()->overlay();
    emit changed();
}

void ZarvinDebugOverlayModel::onDebugLongTap() const {
    if (settings_.onDebugLongTap) settings_.onDebugLongTap();
}
