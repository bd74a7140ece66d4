/*
 * Copies the overlay settings from ServiceZarvinDebug on construction and on every read. The long
 * tap runs the stored callback only when one is set.
 */
#include "views/debug/zarvin_debug_overlay_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "support/app/di.h"

ZarvinDebugOverlayModel::ZarvinDebugOverlayModel(QObject* parent) : DesignedViewModel(parent) {
    read();
}

void ZarvinDebugOverlayModel::read() {
    settings_ = di.get<ServiceZarvinDebug>()->overlay();
}

void ZarvinDebugOverlayModel::onDebugLongTap() const {
    if (settings_.onDebugLongTap) settings_.onDebugLongTap();
}
