/*
 * Builds the status alert and the unbinding flow as free functions over the main navigator. The
 * alert's text comes from message, and its button spawns unbind. unbind clears all pairing state
 * before it reopens the connect dialog.
 */
#include "views/dialogs/dialog_status.h"

#include "app/app_translates.h"
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/dialogs/dialog_routes.h"
#include "views/widgets/widget_alert.h"
#include "views/widgets/widget_general_dialog_model.h"

namespace DialogStatus {
namespace {
QString restaurantName() {
    const auto& root = di.get<ServicePayloads>()->rootPayload();
    // Empty without a pairing, so the placeholder is filled with nothing and the text is then
    // trimmed.
    return root ? root->payload.terminalInfo.restaurant.name : QString();
}
}  // namespace

Task<void> show() {
    WidgetAlert::Params params;
    params.message = message();
    params.buttonText = AppTranslates::connectSuccessAction.toUpperCaseIfDefault();
    // The alert closes itself first, then the unbinding is asked.
    params.onButtonTap = [] { spawn(unbind()); };
    const WidgetAlert alert(AppTranslates::connectSuccessTitle.toUpperCaseIfDefault(), std::move(params));
    co_await WidgetGeneralDialog::show(DialogRoutes::mainNavigator(), routeName, alert.contentProperties(),
                                       true);
}

void open() {
    spawn(show());
}

QString message() {
    const auto& root = di.get<ServicePayloads>()->rootPayload();
    const QString terminalId = root ? root->payload.terminalInfo.terminal.id : QString();
    const QString withId =
        DialogRoutes::substituteFirst(AppTranslates::connectSuccessMessage.toString(), terminalId);
    // The terminal id fills the first "%s" and the restaurant name the next, so the translation
    // must name them in that order.
    return DialogRoutes::substituteFirst(withId, restaurantName());
}

Task<void> unbind() {
    QPointer<ToolsNavigator> navigator = DialogRoutes::mainNavigator();
    // Without a navigator, nothing is asked and nothing is cleared.
    if (!navigator) co_return;
    WidgetAlert::Params params;
    params.message =
        DialogRoutes::substituteFirst(AppTranslates::disconnectMessage.toString(), restaurantName());
    params.buttonText = AppTranslates::disconnectAccept.toUpperCaseIfDefault();
    params.onButtonTapResult = QStringLiteral("true");
    params.secondaryButtonText = AppTranslates::buttonCancel.toUpperCaseIfDefault();
    const WidgetAlert confirm(AppTranslates::disconnectTitle.toUpperCaseIfDefault(), std::move(params));
    const RouteResult result = co_await confirm.show(navigator);
    // The navigator is checked again because it can be destroyed while the confirmation is open.
    if (!navigator || !WidgetAlert::isConfirmed(result)) co_return;
    di.get<ServicePayloads>()->clear();
    di.get<ServiceTerminals>()->clear();
    di.get<ServiceAppContext>()->clear();
    // After the three services are cleared, the back stack is emptied and the connect dialog opens
    // without cancel; it is not awaited, so this task ends here.
    navigator->clearBackStack();
    spawn(DialogConnectModel::show(false));
}

}  // namespace DialogStatus
