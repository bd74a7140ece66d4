/*
 * Gates the service icons behind the settings PIN, then routes to pairing, status or the debug
 * panel.
 */
#include "views/dialogs/service_mode.h"

#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/dialogs/dialog_settings_pin_model.h"
#include "views/dialogs/dialog_status.h"

namespace ServiceMode {

Task<bool> requestAccess() {
    // An empty configured PIN grants access without showing the dialog.
    if (di.get<ServiceTerminals>()->getSettingsPin().isEmpty()) co_return true;
    co_return co_await DialogSettingsPinModel::show();
}

Task<void> openSettings() {
    if (!co_await requestAccess()) co_return;
    // No root payload means no pairing, so the cancelable connect dialog opens instead of the
    // status alert.
    if (!di.get<ServicePayloads>()->rootPayload()) {
        co_await DialogConnectModel::show(true);
    } else {
        co_await DialogStatus::show();
    }
}

Task<void> openDebug() {
    if (!co_await requestAccess()) co_return;
    ServiceZarvinDebug::openDebugPanel();
}

}  // namespace ServiceMode
