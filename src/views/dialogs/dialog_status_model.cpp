/*
 * Backs the status dialog's QML page, whose title, message and button text are read once. The main
 * button closes the page before it spawns the unbinding confirmation. unbind clears payloads,
 * terminals and app context, empties the back stack and opens the connect dialog without cancel.
 */
#include "views/dialogs/dialog_status_model.h"

#include "app/app_translates.h"
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/dialogs/dialog_routes.h"

namespace {
QString restaurantName() {
    const auto& root = di.get<ServicePayloads>()->rootPayload();
    return root ? root->payload.terminalInfo.restaurant.name : QString();
}
}  // namespace

Task<void> DialogStatusModel::show() {
    // The page is loaded from DialogStatus.qml under the "status" route name.
    co_await DialogRoutes::showDialog(DialogRoutes::mainNavigator(), routeName,
                                      QStringLiteral("DialogStatus.qml"), {}, true);
}

void DialogStatusModel::open() {
    spawn(show());
}

QString DialogStatusModel::title() const {
    return AppTranslates::connectSuccessTitle.toUpperCaseIfDefault();
}

QString DialogStatusModel::message() const {
    const auto& root = di.get<ServicePayloads>()->rootPayload();
    const QString terminalId = root ? root->payload.terminalInfo.terminal.id : QString();
    const QString withId =
        DialogRoutes::substituteFirst(AppTranslates::connectSuccessMessage.toString(), terminalId);
    // Two chained substitutions fill the text: terminal id first, restaurant name second.
    return DialogRoutes::substituteFirst(withId, restaurantName());
}

QString DialogStatusModel::buttonText() const {
    return AppTranslates::connectSuccessAction.toUpperCaseIfDefault();
}

void DialogStatusModel::onMainButton() {
    // Closing first leaves the confirmation on the navigator without the status page beneath it;
    // closeRoute does nothing if the page is already gone.
    closeRoute();
    spawn(unbind());
}

Task<void> DialogStatusModel::unbind() {
    QPointer<ToolsNavigator> navigator = DialogRoutes::mainNavigator();
    if (!navigator) co_return;
    DialogRoutes::Alert confirm;
    confirm.title = AppTranslates::disconnectTitle.toUpperCaseIfDefault();
    confirm.message =
        DialogRoutes::substituteFirst(AppTranslates::disconnectMessage.toString(), restaurantName());
    confirm.mainButton = AppTranslates::disconnectAccept.toUpperCaseIfDefault();
    confirm.secondaryButton = AppTranslates::buttonCancel.toUpperCaseIfDefault();
    const RouteResult result = co_await DialogRoutes::showAlert(navigator, std::move(confirm));
    // The QPointer turns null if the navigator is destroyed during the confirmation; in that case,
    // or on cancel, nothing is cleared.
    if (!navigator || !DialogRoutes::isConfirmed(result)) co_return;
    di.get<ServicePayloads>()->clear();
    di.get<ServiceTerminals>()->clear();
    di.get<ServiceAppContext>()->clear();
    navigator->clearBackStack();
    spawn(DialogConnectModel::show(false));
}
