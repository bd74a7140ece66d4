/*
 * Keeps the terminal registered with the backend and subscribed. init loads a persistent local
 * terminal id, or creates one. sendConnect sends device, app and restaurant attributes, stores the
 * ConnectResponse in connectData, and then starts the broker listener with the returned broker
 * config. sendSubscribe creates a "lumeno_subscribe" task and polls it until it is confirmed, then
 * records the result in the connection marks and in lastSubscribedAt. A single-shot subscription
 * timer checks the subscription again each period. When the session has expired it resubscribes,
 * and when connectData is missing it runs a full reconnect. After unexpected errors it retries
 * every five minutes and shows an error alert once the errors have lasted an hour. lifetime_
 * guards let timer callbacks and suspended coroutines stop once the object is destroyed.
 */
#include "app/services/service_terminals.h"

#include <QDateTime>
#include <QUuid>

#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/models/errors.h"
#include "app/services/alert_presenter.h"
#include "app/services/broker_listener.h"
#include "app/services/reconnect_requester.h"
#include "app/services/service_app_context.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "configs/config.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"

using namespace std::chrono_literals;

namespace {
// A 20 s sleep inside a 60 s window means at most about three status polls per subscribe.
constexpr auto kPollPeriod = 20s;
constexpr auto kPollLimit = 60s;
// The same five minutes is used twice: as the timer delay and as the number printed in logs.
constexpr auto kRecoveryDelay = 300s;
constexpr int kRecoveryDelayMinutes = 5;
constexpr int kErrorPopupAfterMinutes = 60;
// Session length used when the app context gives no positive value.
constexpr std::int64_t kDefaultSessionMinutes = 180;
// Component key used when Config is not registered.
const QString kOwnComponentFallback = QStringLiteral("lumeno-app");

QString componentKey() {
    return di.isRegistered<Config>() ? di.get<Config>()->componentKey() : kOwnComponentFallback;
}

// Package version and build number as one label; "" when the version is unknown.
QString versionLabel() {
    // Any error while reading the package info is logged and treated as an unknown version.
    // Example: version "1.2" with build "34" gives "1.2.34"; with an empty build it gives "1.2".
    try {
        auto info = di.get<WrapperPackageInfo>();
        const QString version = info->getVersion().trimmed();
        if (version.isEmpty()) return {};
        const QString build = info->getBuildNumber().trimmed();
        return build.isEmpty() ? version : version + QLatin1Char('.') + build;
    } catch (const std::exception& error) {
        logE(QStringLiteral("Connect: не удалось прочитать версию приложения"), error);
        return {};
    }
}

std::int64_t sessionExpirationMinutes() {
    if (!di.isRegistered<ServiceAppContext>()) return kDefaultSessionMinutes;
    const auto context = di.get<ServiceAppContext>()->appContext();
    // Only a positive setting is used, so 0, a negative value or a missing value falls back to 180
    // minutes.
    if (context && context->settings && context->settings->sessionExpirationTimeMinutes &&
        *context->settings->sessionExpirationTimeMinutes > 0) {
        return *context->settings->sessionExpirationTimeMinutes;
    }
    return kDefaultSessionMinutes;
}
}  // namespace

// Formats a time for log lines in ISO form with milliseconds, using the local UTC offset at that
// instant. A missing time prints as the text "null".
QString isoLocalOrNull(const std::optional<Clock::WallTime>& time) {
    if (!time) return QStringLiteral("null");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time->time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms)
        .toOffsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc())
        .toString(Qt::ISODateWithMs);
}

ServiceTerminals::~ServiceTerminals() {
    // Ending the lifetime first makes pending timer callbacks and suspended coroutines return
    // before they touch members.
    lifetime_.end();
    cancelTimer();
    firstTimerErrorAt.reset();
    isErrorPopupShown = false;
}

Task<void> ServiceTerminals::init() {
    auto storage = di.get<ToolsStorage>();
    localTerminalId = storage->getString(keyTerminalId);
    // The id is created only once, as a lowercase UUID without braces, and is stored so that later
    // starts reuse it.
    if (localTerminalId.isEmpty()) {
        localTerminalId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        storage->putString(keyTerminalId, localTerminalId);
    }
    co_return;
}

// Device.os is always sent; other attributes are added only when non-empty. Restaurant and
// terminal attributes are added only when a root payload exists.
Task<QList<Attribute>> ServiceTerminals::buildConnectAttributes() {
    QList<Attribute> attributes;
    const auto add = [&attributes](const QString& key, const QString& value) {
        if (!value.isEmpty()) attributes.append(Attribute{key, value});
    };
    attributes.append(Attribute{QStringLiteral("Device.os"), QStringLiteral("windows")});
    const QString deviceName = co_await di.get<ServiceDevice>()->getDeviceName();
    add(QStringLiteral("Device.name"), deviceName);
    const QString version = versionLabel();
    if (version.isEmpty())
        logI(QStringLiteral("Connect: версия приложения недоступна, атрибут App.*.Version пропущен"));
    add(QStringLiteral("App.") + componentKey() + QStringLiteral(".Version"), version);
    add(QStringLiteral("Device.DeviceGuid"), localTerminalId);
    if (const auto& root = di.get<ServicePayloads>()->rootPayload()) {
        const auto& info = root->payload.terminalInfo;
        add(QStringLiteral("Ovra.Restaurant.Address"), info.restaurant.address);
        add(QStringLiteral("Ovra.Restaurant.CompanyName"), info.restaurant.companyName);
        add(QStringLiteral("Ovra.Restaurant.Name"), info.restaurant.name);
        add(QStringLiteral("Ovra.Terminal.Name"), info.terminal.name);
        add(QStringLiteral("Ovra.Terminal.Group.Id"), info.terminalGroup.id);
        add(QStringLiteral("Ovra.Terminal.Group.Name"), info.terminalGroup.name);
    }
    co_return attributes;
}

void ServiceTerminals::setData(std::optional<ConnectResponse> response) {
    logI(QStringLiteral("Вызван ") + (response ? response->toLogText() : QStringLiteral("null")));
    connectData = std::move(response);
}

// A response without data is turned into an exception by throwRequestFailure. connectData is set
// before the listener starts. A missing listener only logs a warning, and the response is still
// returned.
Task<ConnectResponse> ServiceTerminals::sendConnect(bool isShowDefaultErrors, bool withProgressDialog) {
    ConnectData data;
    data.attributes = co_await buildConnectAttributes();
    auto client = di.get<TerminalsRestClient>();
    auto request = std::make_shared<Request<ConnectResponse>>(
        client->sendConnect(localTerminalId, std::move(data)), true, isShowDefaultErrors);
    if (withProgressDialog) request->withProgressDialog();
    const auto details = co_await request->send();
    if (!details.data) throwRequestFailure(details, QStringLiteral("Failed terminals connect"));
    const ConnectResponse response = *details.data;
    setData(response);
    if (di.isRegistered<BrokerListener>()) {
        auto listener = di.get<BrokerListener>();
        co_await listener->startListen(response.rabbitMqConfig);
    } else {
        logW(QStringLiteral("Connect: слушатель брокера не зарегистрирован"));
    }
    co_return response;
}

// The task is sent under the plugin's terminal id, while its payload carries the local terminal
// id.
Task<TaskResponse> ServiceTerminals::createSubscribeTask(QString deviceName, QString terminalId,
                                                         QString componentName, bool isShowDefaultErrors) {
    TaskData task;
    task.method = QStringLiteral("lumeno_subscribe");
    task.relativeExpiration = 60;
    task.payload.terminalId = localTerminalId;
    task.payload.deviceName = deviceName;
    task.payload.componentKey = componentKey();
    auto client = di.get<TerminalsRestClient>();
    auto request = std::make_shared<Request<TaskResponse>>(
        client->sendTask(componentName, std::move(task), terminalId), true, isShowDefaultErrors);
    const auto details = co_await request->send();
    if (!details.data) throwRequestFailure(details, QStringLiteral("Failed terminals connect"));
    co_return *details.data;
}

// Returns at once if the created task is already done. Otherwise it returns the task on done and
// nullopt on refused or when the deadline passes. A failed poll is logged and polling goes on
// until the deadline.
Task<std::optional<TaskResponse>> ServiceTerminals::pollSubscribeUntilSuccess(TaskResponse created) {
    if (created.status == TaskResponse::statusDone) co_return created;
    auto client = di.get<TerminalsRestClient>();
    const auto deadline = Clock::instance().monotonicNow() + kPollLimit;
    while (Clock::instance().monotonicNow() < deadline) {
        co_await sleepFor(kPollPeriod);
        try {
            const TaskResponse task = co_await client->getTask(created.id);
            logI(QStringLiteral("sendSubscribe polling taskId[") + created.id + QStringLiteral("] status[") +
                 QString::number(task.status) + QStringLiteral("]"));
            if (task.status == TaskResponse::statusDone) co_return task;
            if (task.status == TaskResponse::statusRefused) co_return std::nullopt;
        } catch (...) {
            logE(QStringLiteral("sendSubscribe polling ошибка taskId[") + created.id + QStringLiteral("]"),
                 std::current_exception());
        }
    }
    co_return std::nullopt;
}

Task<std::optional<TaskResponse>> ServiceTerminals::sendSubscribe(bool isShowDefaultErrors,
                                                                  bool restartTimerOnSuccess,
                                                                  QString source) {
    // `alive` is checked after each suspension, so a destroyed service ends the call with nullopt
    // or with the result as it stands.
    const auto alive = lifetime_.guard();
    const QString deviceName = co_await di.get<ServiceDevice>()->getDeviceName();
    if (!alive) co_return std::nullopt;
    auto marks = connectionMarks();
    const auto& root = di.get<ServicePayloads>()->rootPayload();
    if (!root) {
        logE(QStringLiteral("sendSubscribe[") + source +
             QStringLiteral("] пропущен: pluginConnectionData == null"));
        marks->markSubscribeError(QStringLiteral("pluginConnectionData == null"), source);
        co_return std::nullopt;
    }
    const Connection connection = root->payload.connection;
    logI(QStringLiteral("sendSubscribe[") + source + QStringLiteral("] старт terminalIdПлагина[") +
         connection.terminalId + QStringLiteral("] terminalIdЛокальный[") + localTerminalId +
         QStringLiteral("]"));

    std::optional<TaskResponse> created;
    std::exception_ptr failure;
    try {
        created = co_await createSubscribeTask(deviceName, connection.terminalId, connection.componentName,
                                               isShowDefaultErrors);
    } catch (...) {
        failure = std::current_exception();
    }
    // A creation error is recorded in the marks, the timer is restarted only if the caller asked
    // for it and the object is still alive, and then the error is rethrown to the caller.
    if (failure) {
        marks->markSubscribeError(errorText(failure), source);
        if (restartTimerOnSuccess && alive) startSubscriptionTimer();
        std::rethrow_exception(failure);
    }
    if (!alive) co_return std::nullopt;
    logI(QStringLiteral("sendSubscribe[") + source + QStringLiteral("] задача создана taskId[") +
         created->id + QStringLiteral("] status[") + QString::number(created->status) + QStringLiteral("]"));

    const auto confirmed = co_await pollSubscribeUntilSuccess(*created);
    if (!alive) co_return confirmed;
    if (!confirmed) {
        const QString reason =
            QStringLiteral("status=1 не получен taskId[") + created->id + QStringLiteral("]");
        logE(QStringLiteral("sendSubscribe[") + source + QStringLiteral("] ") + reason);
        marks->markSubscribeError(reason, source);
        if (restartTimerOnSuccess) startSubscriptionTimer();
        // An unconfirmed task raises FailedSubscribeError, which the timer path tells apart from
        // other errors.
        throw FailedSubscribeError();
    }
    // Success ends any error streak, so the one-hour alert window starts again from the next
    // error.
    firstTimerErrorAt.reset();
    marks->markSubscribeSuccess(source);
    lastSubscribedAt = Clock::instance().now();
    if (restartTimerOnSuccess) startSubscriptionTimer();
    logI(QStringLiteral("sendSubscribe[") + source + QStringLiteral("] подписка подтверждена taskId[") +
         confirmed->id + QStringLiteral("]"));
    co_return confirmed;
}

void ServiceTerminals::cancelTimer() {
    if (subscriptionTimer_) subscriptionTimer_->cancel();
    subscriptionTimer_.reset();
}

// Cancels any earlier check first, so at most one check is ever pending. The callback starts
// onSubscriptionTimerFire without awaiting it.
void ServiceTerminals::scheduleCheck(std::chrono::milliseconds delay) {
    cancelTimer();
    const auto alive = lifetime_.guard();
    subscriptionTimer_ = Clock::instance().singleShot(delay, [this, alive] {
        if (!alive) return;
        [[maybe_unused]] auto check = onSubscriptionTimerFire();
    });
}

void ServiceTerminals::startSubscriptionTimer() {
    // The check period comes from Config on every restart.
    const auto period = di.get<Config>()->subscriptionCheckPeriod();
    logI(QStringLiteral("Запуск таймера подписки через [") + QString::number(period.count()) +
         QStringLiteral("] сек последнееОбновление[") + isoLocalOrNull(lastSubscribedAt) +
         QStringLiteral("]"));
    scheduleCheck(std::chrono::duration_cast<std::chrono::milliseconds>(period));
}

// Decides what one timer tick does. Without connectData it runs a full reconnect and returns. If
// the last subscription is inside the session window it only re-arms the timer. Otherwise it
// resubscribes.
Task<void> ServiceTerminals::onSubscriptionTimerFire() {
    const auto alive = lifetime_.guard();
    if (!connectData) {
        logI(QStringLiteral("_onSubscriptionTimerFire: connectData == null, полный reconnect"));
        co_await reconnectAll();
        co_return;
    }
    const std::int64_t minutes = sessionExpirationMinutes();
    logI(QStringLiteral("_onSubscriptionTimerFire сессияМинут[") + QString::number(minutes) +
         QStringLiteral("] последнееОбновление[") + isoLocalOrNull(lastSubscribedAt) + QStringLiteral("]"));
    // Example with a 180-minute session: a subscription 120 minutes ago is still fresh, while 200
    // minutes ago, or none at all, leads to a resubscribe.
    if (lastSubscribedAt && *lastSubscribedAt >= Clock::instance().now() - std::chrono::minutes(minutes)) {
        logI(QStringLiteral("_onSubscriptionTimerFire: подписка еще актуальна"));
        startSubscriptionTimer();
        co_return;
    }
    std::exception_ptr failure;
    try {
        // restartTimerOnSuccess is false because this method re-arms the timer itself on every
        // outcome below.
        co_await sendSubscribe(false, false, sourceTimer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    if (!failure) {
        startSubscriptionTimer();
        co_return;
    }
    // An unconfirmed subscription keeps the normal period; any other error goes to the recovery
    // path.
    try {
        std::rethrow_exception(failure);
    } catch (const FailedSubscribeError& error) {
        logE(QStringLiteral("_onSubscriptionTimerFire: подписка не подтверждена"), error);
        startSubscriptionTimer();
        co_return;
    } catch (...) {
    }
    connectionMarks()->markSubscribeError(errorText(failure), QStringLiteral("исключение_колбэка_таймера"));
    logE(QStringLiteral("_onSubscriptionTimerFire ошибка, включаем восстановление"), failure);
    handleSubscriptionTimerError(failure);
}

// firstTimerErrorAt marks the start of an error streak. Example: errors starting at minute 0 are
// retried every five minutes, and once 60 or more minutes have passed the alert is shown instead
// of another check being scheduled.
void ServiceTerminals::handleSubscriptionTimerError(std::exception_ptr error) {
    const auto now = Clock::instance().now();
    if (!firstTimerErrorAt) firstTimerErrorAt = now;
    const auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(now - *firstTimerErrorAt);
    if (elapsed >= std::chrono::minutes(kErrorPopupAfterMinutes)) {
        logE(QStringLiteral("Ошибка _onSubscriptionTimerFire не устранена за [") +
             QString::number(kErrorPopupAfterMinutes) + QStringLiteral("] минут, показываем popup"));
        [[maybe_unused]] auto popup = showSubscriptionErrorPopup(error);
        return;
    }
    cancelTimer();
    logI(QStringLiteral("Восстановление _onSubscriptionTimerFire: повтор через [") +
         QString::number(kRecoveryDelayMinutes) + QStringLiteral("] минут elapsedМинут[") +
         QString::number(elapsed.count()) + QStringLiteral("] лимитМинут[") +
         QString::number(kErrorPopupAfterMinutes) + QStringLiteral("]"));
    scheduleCheck(kRecoveryDelay);
}

Task<void> ServiceTerminals::showSubscriptionErrorPopup(std::exception_ptr error) {
    // The flag stops a second alert while one is open. Without a context the check is simply tried
    // again in five minutes.
    if (isErrorPopupShown) co_return;
    const auto alive = lifetime_.guard();
    auto presenter = alertPresenter();
    if (!presenter->hasContext()) {
        logE(QStringLiteral("Не удалось показать popup: отсутствует контекст"));
        scheduleCheck(kRecoveryDelay);
        co_return;
    }
    isErrorPopupShown = true;
    cancelTimer();  // no check is scheduled while the alert is open
    // The alert's retry action runs the timer check directly; `alive` stops it after destruction.
    auto retry = [this, alive] {
        if (!alive) return;
        [[maybe_unused]] auto check = onSubscriptionTimerFire();
    };
    try {
        co_await presenter->showAlert(AlertPresenter::errorRetry(errorText(error), retry, false));
    } catch (...) {
    }
    // Errors from the alert are swallowed. The flag is cleared only if the object still exists.
    if (alive) isErrorPopupShown = false;
}

void ServiceTerminals::updateConfig(const TerminalConfigData& data) {
    logI(QStringLiteral("data [") + data.toLogText() + QStringLiteral("]"));
    // With no connect data the new config is dropped; otherwise a copy is updated with it and
    // stored back.
    if (!connectData) return;
    ConnectResponse updated = *connectData;
    updated.config = TerminalConfig{data};
    connectData = std::move(updated);
}

QString ServiceTerminals::getSettingsPin() const {
    // The pin from the connect config wins; otherwise the configured fallback pin is returned.
    if (connectData && connectData->config.data && connectData->config.data->settingsPin) {
        return *connectData->config.data->settingsPin;
    }
    return di.get<Config>()->settings().fallbackSettingsPin;
}

Task<void> ServiceTerminals::reconnectAll() {
    auto requester = reconnectRequester();
    // Awaits the run directly, so this path skips the requester's debounce and uses the timer
    // source as its reason.
    co_await requester->runFullReconnect(sourceTimer);
}

void ServiceTerminals::clear() {
    setData(std::nullopt);
    cancelTimer();
    // Also cancels the requester's pending debounce, retries and queued repeat, so nothing
    // reconnects after a clear.
    reconnectRequester()->cancelPending();
    firstTimerErrorAt.reset();
}
