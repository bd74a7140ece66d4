/*
 * Turns a service's AlertRequest into a WidgetAlert on the app's main navigator and starts the
 * connect dialog; `hasContext` reports whether both the navigator and the window exist.
 */
#include "views/widgets/widget_alert_presenter.h"

#include "app/app_ui.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/widgets/widget_alert.h"

bool WidgetAlertPresenter::hasContext() const {
    return AppUi::navigatorKey() != nullptr && AppUi::window() != nullptr;
}

Task<void> WidgetAlertPresenter::showAlert(AlertRequest request) {
    WidgetAlert::Params params;
    params.isError = request.isError;
    params.debugMessage = request.debugMessage;
    params.buttonText = request.buttonText;
    params.onButtonTap = std::move(request.onButtonTap);
    params.autoTapButtonAfter = request.autoTapButtonAfter;
    const WidgetAlert alert(request.title, std::move(params));
    // Completes once the alert closes; the result is discarded.
    co_await alert.show(AppUi::navigatorKey(), request.isCancelable);
}

void WidgetAlertPresenter::showConnectDialog(bool isCancelable) {
    // spawn starts the dialog task without awaiting it, so this call returns at once.
    spawn(DialogConnectModel::show(isCancelable));
}
