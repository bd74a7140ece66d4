/*
 * Drives the home screen from the app context: build derives the idle, payment, client and promo
 * flags and the design colors, and it reruns on every context-change event. The constructor starts
 * the log sender, turns the debug flag off, subscribes to those events and defers checkConfig
 * until the first frame. checkConfig pairs, authenticates, connects and subscribes in that order
 * and offers a retry alert on failure. A lifetime guard stops callbacks and coroutines from
 * touching a destroyed model.
 */
#include "views/home/screen_home_model.h"

#include <QQuickWindow>

#include "app/app.h"
#include "app/app_ui.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/models/events.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_event_bus.h"
#include "support/utils/secret_mask.h"
#include "support/utils/stack_trace.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/dialogs/dialog_routes.h"
#include "views/dialogs/service_mode.h"
#include "views/promo/promo_items.h"

using namespace std::chrono_literals;

namespace {
// A real number as the log line shows it: "1024.0", "1023.5".
QString realText(double value) {
    // Uses twelve significant digits, and a whole number gets ".0" appended: 1024 gives "1024.0",
    // 1023.5 stays, and an exponent form such as "1e+15" is left as is.
    QString text = QString::number(value, 'g', 12);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}
}  // namespace

ScreenHomeModel::ScreenHomeModel(QObject* parent) : QObject(parent) {
    if (di.isRegistered<ServiceLogSender>()) di.get<ServiceLogSender>()->init();
    // From now on the debug overlay shows no icon.
    if (di.isRegistered<ServiceZarvinDebug>()) {
        // A failure to store the flag is only logged, so the constructor still completes.
        try {
            di.get<ServiceZarvinDebug>()->setDebugEnabled(false);
        } catch (const std::exception& error) {
            logE(QStringLiteral("Failed store debug flag"), error);
        }
    }
    if (di.isRegistered<ToolsEventBus>()) {
        contextUpdates_ = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
            [this](const EventAppContextChanged&) { build(); });
    }
    // The callback can come after the model is gone; the guard then skips it.
    AppUi::afterFirstFrame([this, alive = lifetime_.guard()] {
        if (alive) onFirstFrame();
    });
    build();
}

ScreenHomeModel::~ScreenHomeModel() {
    // Unsubscribing keeps the event bus from calling build on a destroyed model.
    if (contextUpdates_) contextUpdates_->unsubscribe();
}

QColor ScreenHomeModel::scaffoldColorOfDesign() {
    return configSwitch([](const DesignConfigBasic& v) { return v.colorPlainFFFFFF(); },
                        [](const DesignConfigClassic& v) { return v.colorBasic080808(); },
                        [](const DesignConfigModern& v) { return v.colorGeneralFF6060(); });
}

QColor ScreenHomeModel::leftColumnColorOfDesign() {
    return configSwitch([](const DesignConfigBasic& v) { return v.colorBasicF8F8F8(); },
                        [](const DesignConfigClassic& v) { return v.colorBasicF8F8F8(); },
                        [](const DesignConfigModern& v) { return v.colorBasicF0F0F0(); });
}

void ScreenHomeModel::build() {
    const auto service = di.get<ServiceAppContext>();
    const auto context = service->appContext();
    const bool opened = context && context->orderOpened.value_or(false);
    showIdle_ = context && !opened && !service->getGreetingPromoImages().isEmpty();
    ++builds_;
    // Idle requires a context, no opened order and at least one greeting image; the other flags
    // then keep their previous values.
    if (showIdle_) {
        // The slideshow comes alone: nothing of the main layout is read.
        emit changed();
        return;
    }
    const Order* order = context && context->order ? &*context->order : nullptr;
    // Payment shows on the payment screen, or whenever the order is already paid.
    showPayment_ = context && (context->isPaymentScreen() || (order && order->isPayed()));
    hasClient_ = order && order->client;
    const auto promotions = service->getPromotions();
    promotions_ = PromoItems::toVariantList(promotions);
    recommendations_ = order ? PromoItems::toVariantList(order->loyalty.recommendations) : QVariantList();
    showPromoBar_ = !promotions_.isEmpty() || !recommendations_.isEmpty();
    // Without the display scale service, the layout defaults to wide.
    isWideScreen_ = !di.isRegistered<ServiceDisplayScale>() || di.get<ServiceDisplayScale>()->isWideScreen();
    if (di.isRegistered<ServiceZarvinDesign>()) {
        scaffoldColor_ = scaffoldColorOfDesign();
        systemBarColor_ = configSwitch([](const DesignConfigBasic& v) { return v.colorPlainFFFFFF(); },
                                       [](const DesignConfigClassic& v) { return v.colorPlain000000(); },
                                       [](const DesignConfigModern& v) { return v.colorGeneralFF6060(); });
        leftColumnColor_ = leftColumnColorOfDesign();
    }
    // A size set on the model wins over the window's; with neither, the default QSizeF of -1 by -1
    // is logged as "-1.0" by "-1.0".
    QSizeF size = windowSize_.value_or(QSizeF());
    if (!windowSize_) {
        if (auto* window = AppUi::window()) size = QSizeF(window->size());
    }
    logI(QStringLiteral("ScreenParams isWideScreen[") +
         (isWideScreen_ ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("] width[") +
         realText(size.width()) + QStringLiteral("] height[") + realText(size.height()) +
         QStringLiteral("]"));
    emit changed();
}

void ScreenHomeModel::setShowServiceIcons(bool value) {
    if (showServiceIcons_ == value) return;
    showServiceIcons_ = value;
    emit showServiceIconsChanged();
}

void ScreenHomeModel::onDoubleTap() {
    // Each double tap toggles the icons and cancels the pending hide, and showing them starts a
    // fresh 5 s timer. So a double tap 3 s after showing hides them at once, and nothing fires at
    // 5 s.
    setShowServiceIcons(!showServiceIcons_);
    serviceIconsTimer_.reset();
    if (showServiceIcons_) {
        serviceIconsTimer_ = Clock::instance().singleShot(5s, [this] {
            serviceIconsTimer_.reset();
            setShowServiceIcons(false);
        });
    }
}

void ScreenHomeModel::onSettingsTap() {
    spawn(ServiceMode::openSettings());
}

DebugPayload ScreenHomeModel::onDebugTap() const {
    const auto terminals = di.get<ServiceTerminals>();
    DebugPayload payload(QStringLiteral("ScreenHomeState"));
    payload.put(QStringLiteral("terminalId"), terminals->localTerminalId);
    Json config = nullptr;
    if (terminals->connectData && terminals->connectData->config.data) {
        config = terminals->connectData->config.data->toJson();
        // The settings PIN is replaced by the mask before the config goes into the debug payload;
        // other keys pass through as they are.
        if (config.contains("settings_pin")) config["settings_pin"] = SecretMask::kMask.toStdString();
    }
    payload.put(QStringLiteral("config"), config);
    const auto context = di.get<ServiceAppContext>()->appContext();
    payload.put(QStringLiteral("context"), context ? context->toJson() : Json(nullptr));
    payload.put(QStringLiteral("startPayloadData"),
                App::startPayloadData ? App::startPayloadData->toJson() : Json(nullptr));
    return payload;
}

void ScreenHomeModel::onDebugIconTap() {
    spawn(ServiceMode::openDebug());
}

void ScreenHomeModel::onFirstFrame() {
    spawn(checkConfig());
}

Task<void> ScreenHomeModel::checkConfig() {
    // The guard is taken before any await, so every later step can test whether the model still
    // exists.
    const auto alive = lifetime_.guard();
    auto presenter = alertPresenter();
    // The retry of an alert runs a fresh check while this one ends with the alert.
    auto retry = [this, alive] {
        if (alive) spawn(checkConfig());
    };

    // Without a pairing, the non-cancelable connect dialog is spawned but not awaited, and no
    // token or connection is attempted.
    if (!di.get<ServicePayloads>()->rootPayload()) {
        // Staff must pair before anything else happens.
        spawn(DialogConnectModel::show(false));
        co_return;
    }

    auto auth = di.get<ServiceAuth>();
    std::exception_ptr failure;
    // A token is requested only when none is stored.
    if (!auth->isContainsToken()) {
        try {
            co_await auth->getNewToken(true);
        } catch (...) {
            // The exception is kept and handled after the catch block because C++ forbids co_await
            // inside a handler, and the alert needs that await.
            failure = std::current_exception();
        }
        // Once the model is gone, nothing happens, not even logging.
        if (!alive) co_return;
        if (failure) {
            logE(QStringLiteral("Failed get new token"), failure);
            DialogRoutes::reportError(failure);
            co_await presenter->showAlert(AlertPresenter::errorRetry(errorText(failure), retry, false));
            co_return;
        }
    }

    auto terminals = di.get<ServiceTerminals>();
    try {
        co_await terminals->sendConnect(false, true);
    } catch (...) {
        failure = std::current_exception();
    }
    // Logging and crash reporting happen even after the model is gone; only the retry alert needs
    // it alive.
    if (failure) {
        logE(QStringLiteral("Failed connect to terminals"), failure);
        DialogRoutes::reportError(failure);
        if (alive)
            co_await presenter->showAlert(AlertPresenter::errorRetry(errorText(failure), retry, false));
        co_return;
    }

    try {
        co_await terminals->sendSubscribe(false);
    } catch (...) {
        failure = std::current_exception();
    }
    // A subscribe failure shows no alert: it is logged and reported with the current stack, and
    // the check ends normally.
    if (failure) {
        logE(QStringLiteral("Failed subscribe to updates, повтор через таймер подписки"), failure);
        DialogRoutes::reportError(failure, stackTraceText());
    }
}
