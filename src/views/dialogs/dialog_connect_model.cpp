/*
 * Drives the dialog in which the user enters a payload code. handleCode gets a token when none is
 * stored, fetches the payload for the code, and asks the user to confirm the restaurant. On
 * confirmation it stores the payload and closes the dialog, then connectAfterPairing connects to
 * the terminals and subscribes, offering a retry alert on failure. The static connectInProgress
 * flag spans all these steps, so a second attempt is refused while one runs. Each Attempt's
 * pairingConfirmed keeps the dialog's reset from touching state that connectAfterPairing now owns,
 * and lifetime_ guards tell each coroutine whether the model still exists after an await.
 */
#include "views/dialogs/dialog_connect_model.h"

#include <algorithm>

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/app_translates.h"
#include "app/libs/extensions/num_extensions.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/utils/stack_trace.h"
#include "views/dialogs/dialog_routes.h"
#include "views/dialogs/dialog_status.h"
#include "views/widgets/designed/widget_app_button_model.h"
#include "views/widgets/widget_alert.h"
#include "views/widgets/widget_general_dialog_model.h"

// Shows the dialog route on the main navigator and waits until it ends.
Task<void> DialogConnectModel::show(bool isCancelable) {
    co_await WidgetGeneralDialog::show(DialogRoutes::mainNavigator(), routeName, {}, isCancelable);
}

DialogConnectModel::DialogConnectModel(QObject* parent) : RouteBoundModel(parent) {}

// Each call bumps revision_ and emits changed, so every property tied to changed is read again.
void DialogConnectModel::rebuild() {
    ++revision_;
    emit changed();
}

// Equal text returns early only when no error is shown, so entering the same code again after a
// 404 still clears the error.
void DialogConnectModel::setCode(const QString& code) {
    if (code == code_ && !isCodeError_) return;
    code_ = code;
    isCodeError_ = false;
    rebuild();
}

QString DialogConnectModel::title() const {
    return AppTranslates::dialogConnectTitle.toUpperCaseIfDefault();
}
QString DialogConnectModel::message() const {
    return AppTranslates::dialogConnectMessage.toString();
}
QString DialogConnectModel::hintText() const {
    return AppTranslates::dialogConnectFieldHint.toString();
}
QString DialogConnectModel::errorText() const {
    return isCodeError_ ? AppTranslates::dialogConnectErrorCode.toString() : QString();
}
TextStyleValue DialogConnectModel::titleStyle() const {
    return WidgetAlertModel::titleStyleOfVariant();
}
TextStyleValue DialogConnectModel::messageStyle() const {
    return WidgetAlertModel::messageStyleOfVariant();
}
QColor DialogConnectModel::textColor() const {
    return WidgetAlertModel::textColorOfVariant();
}
// configSwitch picks one of the three lambdas by the current design config.
QColor DialogConnectModel::hintColor() const {
    return configSwitch([](const DesignConfigBasic& v) { return v.colorBasicD8D8D8(); },
                        [](const DesignConfigClassic& v) { return v.colorDark808080(); },
                        [](const DesignConfigModern& v) { return v.colorBasicD0D0D0(); });
}
// Through std::max the width never drops below f(350).
double DialogConnectModel::cardWidth() const {
    return std::max(NumExtensions::f(350), NumExtensions::w(420));
}
QString DialogConnectModel::buttonText() const {
    return AppTranslates::dialogConnectButton.toUpperCaseIfDefault();
}

// Returns an empty QJSValue (no Promise) while a load or a connect runs or while the code is
// empty. focusDropped is emitted before the request starts.
QJSValue DialogConnectModel::onButtonTap() {
    if (isLoading_ || connectInProgress || code_.isEmpty()) return {};
    emit focusDropped();
    return actionPromise(this, handleCode(code_));
}

// Once pairing is confirmed, the flags belong to connectAfterPairing and are left alone.
// rebuildNow is false when the dialog is no longer shown.
void DialogConnectModel::reset(const std::shared_ptr<Attempt>& attempt, bool rebuildNow) {
    if (attempt->pairingConfirmed) return;
    connectInProgress = false;
    isLoading_ = false;
    if (rebuildNow) rebuild();
}

Task<void> DialogConnectModel::handleCode(QString code) {
    if (isLoading_ || connectInProgress || code.isEmpty()) co_return;
    // alive turns false once the model is destroyed. After each await, members are touched only
    // when it holds; otherwise only the static connectInProgress is cleared.
    const auto alive = lifetime_.guard();
    auto attempt = std::make_shared<Attempt>();
    isLoading_ = true;
    connectInProgress = true;
    rebuild();

    auto auth = di.get<ServiceAuth>();
    if (!auth->isContainsToken()) {
        std::exception_ptr failure;
        try {
            co_await auth->getNewToken(true);
        } catch (...) {
            failure = std::current_exception();
        }
        // A token failure is logged and reported, and the flags are reset so the button works
        // again.
        if (failure) {
            logE(QStringLiteral("Failed get new token"), failure);
            DialogRoutes::reportError(failure);
            if (alive) {
                reset(attempt, isShown());
            } else {
                connectInProgress = false;
            }
            co_return;
        }
        // A token that arrives after the dialog closed ends the attempt before any request is
        // made.
        if (!alive || !isShown()) {
            if (alive)
                reset(attempt, false);
            else
                connectInProgress = false;
            co_return;
        }
    }

    try {
        // The code is one path segment of the payload address (the client encodes it).
        auto request =
            std::make_shared<Request<RootPayload>>(di.get<PayloadsRestClient>()->getPayload(code), false);
        request->withProgressDialog();
        // A 404 answer marks the code as wrong. The callback captures alive, so it does nothing
        // once the model is gone.
        request->onErrorApi(
            [this, alive](const RequestException&) {
                if (!alive) return;
                isCodeError_ = true;
                if (isShown()) rebuild();
            },
            404);
        const auto details = co_await request->send();
        if (!alive) {
            connectInProgress = false;
            co_return;
        }
        // A closed dialog, an error result or a missing payload ends the attempt with the flags
        // reset.
        if (!isShown() || details.isError || !details.data) {
            reset(attempt, isShown());
            co_return;
        }
        co_await onResponsePayload(*details.data, attempt);
        // A declined or abandoned confirmation returns here without pairing, and the attempt's
        // flags are reset.
        if (alive && !attempt->pairingConfirmed) reset(attempt, isShown());
    } catch (...) {
        // Any exception resets the flags the same way and is rethrown. When the model is gone and
        // pairing was confirmed, the flag is left to connectAfterPairing.
        if (alive) {
            reset(attempt, isShown());
        } else if (!attempt->pairingConfirmed) {
            connectInProgress = false;
        }
        throw;
    }
}

Task<void> DialogConnectModel::onResponsePayload(RootPayload payload, std::shared_ptr<Attempt> attempt) {
    const auto alive = lifetime_.guard();
    const QString restaurant = payload.payload.terminalInfo.restaurant.name;
    WidgetAlert::Params params;
    params.message =
        DialogRoutes::substituteFirst(AppTranslates::connectConfirmMessage.toString(), restaurant);
    params.buttonText = AppTranslates::connectConfirmAccept.toUpperCaseIfDefault();
    params.onButtonTapResult = QStringLiteral("true");
    params.secondaryButtonText = AppTranslates::buttonCancel.toUpperCaseIfDefault();
    const WidgetAlert confirm(AppTranslates::connectConfirmTitle.toUpperCaseIfDefault(), std::move(params));
    // The confirmation opens on the dialog's own navigator, or on the main one when the model has
    // no route.
    ToolsNavigator* navigator = route() ? route()->navigator() : DialogRoutes::mainNavigator();
    const RouteResult result = co_await confirm.show(navigator);
    // Declining leaves the dialog open. connectInProgress is cleared here only when the model is
    // gone; otherwise handleCode resets it.
    if (!alive || !isShown() || !WidgetAlert::isConfirmed(result)) {
        // The dialog stays open for another attempt.
        if (!alive) connectInProgress = false;
        co_return;
    }

    di.get<ServicePayloads>()->setData(payload);
    // pairingConfirmed is set before closeRoute, so the reset in handleCode that runs after this
    // returns leaves the flags alone.
    attempt->pairingConfirmed = true;
    closeRoute();
    // connectInProgress is cleared whether connectAfterPairing returns or throws.
    try {
        co_await connectAfterPairing();
    } catch (...) {
        connectInProgress = false;
        throw;
    }
    connectInProgress = false;
}

namespace {
// sendConnect is awaited. The subscription is spawned and not awaited, and the status dialog opens
// right away; a subscribe failure is logged and reported, not thrown.
Task<void> connectAndSubscribe() {
    auto terminals = di.get<ServiceTerminals>();
    co_await terminals->sendConnect(true, true);
    // The subscription goes on in the background; its timer renews it when it fails.
    spawn([](std::shared_ptr<ServiceTerminals> service) -> Task<void> {
        try {
            co_await service->sendSubscribe();
        } catch (...) {
            logE(QStringLiteral("Failed subscribe after manual connect"), std::current_exception());
            DialogRoutes::reportError(std::current_exception(), stackTraceText());
        }
    }(terminals));
    DialogStatus::open();
}
}  // namespace

// Loops until the connect succeeds, no main navigator exists, or the user declines the retry. Each
// failure clears connectInProgress before the alert, so another attempt may start while the alert
// is shown. A retry confirmed while that attempt runs ends the loop; otherwise the loop takes the
// flag and tries again.
Task<void> connectAfterPairing() {
    for (;;) {
        std::exception_ptr failure;
        try {
            co_await connectAndSubscribe();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) co_return;
        logE(QStringLiteral("Failed manual connect"), failure);
        DialogRoutes::reportError(failure, stackTraceText());
        DialogConnectModel::connectInProgress = false;
        ToolsNavigator* navigator = DialogRoutes::mainNavigator();
        if (!navigator) co_return;
        // The pairing stays stored; the retry runs connect and subscribe again.
        WidgetAlert::Params params;
        params.message = AppTranslates::alertErrorConnectionMessage.toString();
        params.buttonText = AppTranslates::alertRepeat.toUpperCaseIfDefault();
        params.onButtonTapResult = QStringLiteral("true");
        params.secondaryButtonText = AppTranslates::buttonCancel.toUpperCaseIfDefault();
        const WidgetAlert alert(AppTranslates::connectConfirmTitle.toUpperCaseIfDefault(), std::move(params));
        const RouteResult retry = co_await alert.show(navigator);
        // A retry is one more attempt: refused while another runs.
        if (!WidgetAlert::isConfirmed(retry) || DialogConnectModel::connectInProgress) co_return;
        DialogConnectModel::connectInProgress = true;
    }
}
