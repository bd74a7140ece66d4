#include "views/dialogs/dialog_connect_model.h"

#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/app_translates.h"
#include "app/models/events.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/stack_trace.h"
#include "views/dialogs/dialog_routes.h"
#include "views/dialogs/dialog_status_model.h"

Task<void> DialogConnectModel::show(bool isCancelable) {
    co_await DialogRoutes::showDialog(DialogRoutes::mainNavigator(), routeName,
                                      QStringLiteral("DialogConnect.qml"), {}, isCancelable);
}

DialogConnectModel::DialogConnectModel(QObject* parent) : RouteBoundModel(parent) {
    if (di.isRegistered<ToolsEventBus>()) {
        designUpdates_ = di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>(
            [this](const EventDesignUpdate&) { rebuild(); });
    }
    if (di.isRegistered<ServiceDisplayScale>()) {
        const auto scale = di.get<ServiceDisplayScale>();
        scale_ = scale;
        scaleListener_ = scale->addListener([this] { rebuild(); });
    }
}

DialogConnectModel::~DialogConnectModel() {
    if (designUpdates_) designUpdates_->unsubscribe();
    if (const auto scale = scale_.lock()) scale->removeListener(scaleListener_);
}

void DialogConnectModel::rebuild() {
    ++revision_;
    emit changed();
}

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
QString DialogConnectModel::buttonText() const {
    return AppTranslates::dialogConnectButton.toUpperCaseIfDefault();
}

void DialogConnectModel::onButtonTap() {
    if (isLoading_ || connectInProgress || code_.isEmpty()) return;
    emit focusDropped();
    spawn(handleCode(code_));
}

void DialogConnectModel::reset(const std::shared_ptr<Attempt>& attempt, bool rebuildNow) {
    if (attempt->pairingConfirmed) return;
    connectInProgress = false;
    isLoading_ = false;
    if (rebuildNow) rebuild();
}

Task<void> DialogConnectModel::handleCode(QString code) {
    if (isLoading_ || connectInProgress || code.isEmpty()) co_return;
    auto alive = alive_;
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
        if (failure) {
            logE(QStringLiteral("Failed get new token"), failure);
            DialogRoutes::reportError(failure);
            if (*alive) {
                reset(attempt, isShown());
            } else {
                connectInProgress = false;
            }
            co_return;
        }
        if (!*alive || !isShown()) {
            if (*alive)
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
        request->onErrorApi(
            [this, alive](const RequestException&) {
                if (!*alive) return;
                isCodeError_ = true;
                if (isShown()) rebuild();
            },
            404);
        const auto details = co_await request->send();
        if (!*alive) {
            connectInProgress = false;
            co_return;
        }
        if (!isShown() || details.isError || !details.data) {
            reset(attempt, isShown());
            co_return;
        }
        co_await onResponsePayload(*details.data, attempt);
        if (*alive && !attempt->pairingConfirmed) reset(attempt, isShown());
    } catch (...) {
        if (*alive) {
            reset(attempt, isShown());
        } else if (!attempt->pairingConfirmed) {
            connectInProgress = false;
        }
        throw;
    }
}

Task<void> DialogConnectModel::onResponsePayload(RootPayload payload, std::shared_ptr<Attempt> attempt) {
    auto alive = alive_;
    const QString restaurant = payload.payload.terminalInfo.restaurant.name;
    DialogRoutes::Alert confirm;
    confirm.title = AppTranslates::connectConfirmTitle.toUpperCaseIfDefault();
    confirm.message =
        DialogRoutes::substituteFirst(AppTranslates::connectConfirmMessage.toString(), restaurant);
    confirm.mainButton = AppTranslates::connectConfirmAccept.toUpperCaseIfDefault();
    confirm.secondaryButton = AppTranslates::buttonCancel.toUpperCaseIfDefault();
    ToolsNavigator* navigator = route() ? route()->navigator() : DialogRoutes::mainNavigator();
    const RouteResult result = co_await DialogRoutes::showAlert(navigator, std::move(confirm));
    if (!*alive || !isShown() || !DialogRoutes::isConfirmed(result)) {
        // The dialog stays open for another attempt.
        if (!*alive) connectInProgress = false;
        co_return;
    }

    di.get<ServicePayloads>()->setData(payload);
    attempt->pairingConfirmed = true;
    closeRoute();
    try {
        co_await connectAfterPairing();
    } catch (...) {
        connectInProgress = false;
        throw;
    }
    connectInProgress = false;
}

namespace {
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
    DialogStatusModel::open();
}
}  // namespace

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
        DialogRoutes::Alert alert;
        alert.title = AppTranslates::connectConfirmTitle.toUpperCaseIfDefault();
        alert.message = AppTranslates::alertErrorConnectionMessage.toString();
        alert.mainButton = AppTranslates::alertRepeat.toUpperCaseIfDefault();
        alert.secondaryButton = AppTranslates::buttonCancel.toUpperCaseIfDefault();
        const RouteResult retry = co_await DialogRoutes::showAlert(navigator, std::move(alert));
        // A retry is one more attempt: refused while another runs.
        if (!DialogRoutes::isConfirmed(retry) || DialogConnectModel::connectInProgress) co_return;
        DialogConnectModel::connectInProgress = true;
    }
}
