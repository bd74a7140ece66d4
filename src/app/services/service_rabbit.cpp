/*
 * Connects to the AMQP broker, consumes this terminal's queue, and applies context-update messages
 * to ServiceAppContext after filtering them by terminal, component key, pairing and creation time.
 * startListen lets only one start run; later calls wait for it. Each start closes the earlier
 * connection, installs callbacks, and lets the connect attempt, the broker's callbacks and a
 * startLimit timer all settle one Completer that the start awaits. A generation counter, bumped by
 * every start, stop and consumer registration, marks which callbacks and consumer are current, so
 * stale ones do nothing. Consumer failures request a full reconnect; states are reported to
 * ServiceConnectionHealth when it is registered.
 */
#include "app/services/service_rabbit.h"

#include <stdexcept>

#include "app/services/amqp_service.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "configs/config.h"
#include "platform/crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/utils/secret_mask.h"
#include "support/utils/stack_trace.h"

namespace {

QString componentKey() {
    return di.get<Config>()->componentKey();
}

// The health service is optional; every report below is skipped when it is not registered.
std::shared_ptr<ServiceConnectionHealth> health() {
    if (!di.isRegistered<ServiceConnectionHealth>()) return nullptr;
    return di.get<ServiceConnectionHealth>();
}

QString flagText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString orNull(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("null");
}

QString channelText() {
    const auto channel = AmqpService::channel();
    return channel ? QString::number(*channel) : QStringLiteral("null");
}

QString clientText() {
    return AmqpService::hashText(AmqpService::client().get());
}

// The body as it may be logged: secret values masked, also in a body that is not valid JSON.
QString loggableBody(const QByteArray& body) {
    return SecretMask::maskJson(QString::fromUtf8(body));
}

// Opens the connection; a failure decides the start's outcome. Ends with the connect, which always ends
// (closing fails what is still waiting).
Task<void> connectInto(Completer<void> outcome) {
    // Spawned on its own so the start awaits only the outcome; just a failure settles it here,
    // while success is settled by completeWhenConnected through the connected callback.
    try {
        co_await AmqpService::connect();
    } catch (...) {
        outcome.fail(std::current_exception());
    }
}

}  // namespace

// The lifetime ends first so guarded callbacks stop reaching this object, and disposed blocks
// reconnect requests; callbacks are cleared before the close, which is spawned detached because a
// destructor cannot await.
ServiceRabbit::~ServiceRabbit() {
    lifetime_.end();
    disposed = true;
    if (amqpStarted) {
        AmqpService::setCallbacks({}, {}, {});
        spawn(AmqpService::close());
    }
}

AmqpSettings ServiceRabbit::connectionSettings(const RabbitMQConfig& config) {
    AmqpSettings settings;
    settings.host = config.host;
    bool ok = false;
    // The trimmed text must be a number from 1 to 65535: " 5673 " gives 5673, while "abc", "0" or
    // "70000" fall back to defaultPort.
    const uint port = config.port.trimmed().toUInt(&ok);
    settings.port = ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : defaultPort;
    settings.virtualHost = config.vhost;
    settings.user = config.user;
    settings.password = config.password;
    settings.connectionAttempts = 5;
    settings.attemptDelay = std::chrono::milliseconds(1500);
    settings.channelMax = 0;
    settings.frameMax = 4096;
    settings.heartbeatSeconds = 5;
    return settings;
}

QString ServiceRabbit::queueName() {
    // "<terminal id>-<component key>"; the same text serves as queue and consumer tag below.
    return di.get<ServiceTerminals>()->localTerminalId + QLatin1Char('-') + componentKey();
}

Task<void> ServiceRabbit::startListen(const RabbitMQConfig& configRef) {
    // A copy, since the caller's reference need not outlive the first suspension.
    const RabbitMQConfig config = configRef;
    // A start already running is awaited instead of starting a second one; this call's config is
    // not used.
    if (startInFlight) {
        logI(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего"));
        Future<void> running = *startInFlight;
        co_await running;
        co_return;
    }
    Completer<void> flight;
    // Published before the first suspension so that any call arriving meanwhile sees it.
    startInFlight = flight.future();
    const auto alive = lifetime_.guard();
    std::exception_ptr failure;
    try {
        co_await startListenImpl(config);
    } catch (...) {
        failure = std::current_exception();
    }
    // Touched only while alive: after destruction the member no longer exists.
    if (alive) startInFlight.reset();
    if (failure) {
        // Waiting callers receive the failure through the future, this caller by the rethrow.
        flight.fail(failure);
        std::rethrow_exception(failure);
    }
    flight.complete();
}

Task<void> ServiceRabbit::startListenImpl(RabbitMQConfig config) {
    logI(QStringLiteral("Rabbit startListen запрошен host[%1] port[%2] vhost[%3] user[%4]")
             .arg(config.host, config.port, config.vhost, config.user));
    ++generation;
    co_await stopListen(true);
    // Cleared so the first message of the new connection is not compared with times from the
    // previous one.
    prevCreatedAt.reset();
    // Taken after stopListen's own bump, so any later stop or start makes it differ.
    const std::uint64_t startGeneration = generation;

    AmqpService(connectionSettings(config), componentKey());
    // Set right away so that the destructor and the next stopListen close this connection.
    amqpStarted = true;

    Completer<void> outcome;
    const auto alive = lifetime_.guard();
    auto onConnectedCallback = [this, alive, outcome, startGeneration]() {
        // The connected callback does not settle the start itself: completeWhenConnected does,
        // after the pause and the consumer setup.
        if (alive) spawn(completeWhenConnected(outcome, startGeneration));
    };
    // A disconnect or error fails the start; the service's own handling runs only while it is
    // alive.
    auto onDisconnectedCallback = [this, alive, outcome]() mutable {
        if (alive) onDisconnected();
        outcome.fail(std::runtime_error("Отключено от AMQP сервера."));
    };
    auto onErrorCallback = [this, alive, outcome](std::exception_ptr error) mutable {
        if (alive) onError(error);
        outcome.fail(error);
    };
    AmqpService::setCallbacks(onConnectedCallback, onDisconnectedCallback, onErrorCallback);

    // The limit covers the whole start, the connection attempts included, and decides the outcome itself:
    // a connection that never answers cannot hold the start (and every start waiting behind it).
    auto limit = Clock::instance().singleShot(startLimit, [outcome]() mutable {
        outcome.fail(
            TimeoutError(QStringLiteral("Rabbit startListen: таймаут подключения к AMQP"), startLimit));
    });
    // Cancels the limit on every exit, exceptions included, so it cannot fire after the start is
    // over.
    struct CancelOnExit {
        Clock::Timer& timer;
        ~CancelOnExit() { timer.cancel(); }
    } cancelOnExit{limit};
    spawn(connectInto(outcome));
    co_await outcome.future();
}

Task<void> ServiceRabbit::completeWhenConnected(Completer<void> outcome, std::uint64_t startGeneration) {
    const auto alive = lifetime_.guard();
    try {
        // The pause runs before the consumer is set up; after it, a destroyed service or a changed
        // generation fails the start instead.
        co_await sleepFor(connectedPause);
        if (!alive) throw std::logic_error("ServiceRabbit disposed");
        // A stop or a newer start during the pause owns the client now: this start must not consume on it.
        if (generation != startGeneration)
            throw std::runtime_error("Rabbit startListen: заменён новым запуском");
        co_await onConnected();
        outcome.complete();
    } catch (...) {
        const auto error = std::current_exception();
        // Logged only while alive, but the outcome is failed either way so the start never hangs.
        if (alive) logE(QStringLiteral("Rabbit onConnected callback: ошибка"), error);
        outcome.fail(error);
    }
}

Task<void> ServiceRabbit::stopListen(bool suppressReconnect) {
    logI(QStringLiteral("Rabbit stopListen запрошен isConnected[%1] suppressReconnect[%2]")
             .arg(flagText(isConnected), flagText(suppressReconnect)));
    // The bump invalidates a pending completeWhenConnected and the current consumer's end and
    // error handlers, and makes hasActiveConsumer false.
    ++generation;
    if (amqpStarted) {
        try {
            co_await AmqpService::close();
        } catch (...) {
            logE(QStringLiteral("Rabbit stopListen: ошибка закрытия AMQP"), std::current_exception());
        }
        amqpStarted = false;
    }
    isConnected = false;
    // Starts and disposal pass true, so only an explicit stop reports the disconnect.
    if (!suppressReconnect) {
        if (auto h = health()) h->markRabbitDisconnected();
    }
}

void ServiceRabbit::onError(std::exception_ptr error) {
    logE(QStringLiteral("Потеря соединения Rabbit: %1 client: %2, channel: %3")
             .arg(errorText(error), clientText(), channelText()));
    if (auto h = health()) h->markRabbitError(errorText(error));
    isConnected = false;
}

void ServiceRabbit::onDisconnected() {
    logI(QStringLiteral("Отключено от AMQP сервера. client: %1, channel: %2")
             .arg(clientText(), channelText()));
    if (auto h = health()) h->markRabbitDisconnected();
    isConnected = false;
}

Task<void> ServiceRabbit::onConnected() {
    auto client = AmqpService::getClient();
    auto channel = AmqpService::channel();
    logI(QStringLiteral("Подключено к AMQP серверу. client: %1, channel: %2")
             .arg(clientText(), channelText()));
    if (auto h = health()) h->markRabbitConnected();
    isConnected = true;

    const QString queue = queueName();
    // Without a channel a new one is opened on the client and stored in AmqpService for later use.
    if (!channel) {
        logI(QStringLiteral("Missing channel, создаём новый"));
        channel = co_await client->openChannel();
        AmqpService::setChannel(*channel);
        logI(QStringLiteral("onChannel %1").arg(*channel));
    }
    const QString channelHash = QString::number(*channel);

    const auto alive = lifetime_.guard();
    std::exception_ptr failure;
    try {
        // A passive declare only checks the queue; a missing queue fails here and leads to the
        // reconnect below.
        co_await client->declareQueuePassive(queue);
        logI(QStringLiteral("onQueue Channel %1 name %2").arg(channelHash, queue));

        // The consumer's generation is known once it is registered; until then its end or error is
        // treated as stale.
        auto consumerGeneration = std::make_shared<std::optional<std::uint64_t>>();
        // True only for the consumer registered by this call, and only until a later start, stop
        // or registration bumps the generation.
        auto current = [this, alive, consumerGeneration] {
            return alive && consumerGeneration->has_value() && **consumerGeneration == generation;
        };
        AmqpConsumerHandlers handlers;
        // Messages are gated only by the lifetime, not by the generation.
        handlers.onMessage = [this, alive](const QByteArray& body) {
            if (alive) onMessage(body);
        };
        handlers.onError = [this, current, queue](const AmqpError& error) {
            if (!current()) return;
            // Clearing it makes hasActiveConsumer false before the reconnect is requested.
            activeConsumer_.reset();
            logE(QStringLiteral("Ошибка потока Rabbit consumer queue[%1]").arg(queue), error.toString());
            if (auto h = health()) h->markRabbitError(error.toString());
            isConnected = false;
            requestFullReconnect(QStringLiteral("rabbit_consumer_error"));
        };
        handlers.onEnd = [this, current, queue](const QString&) {
            if (!current()) return;
            activeConsumer_.reset();
            logI(QStringLiteral("Rabbit consumer завершен queue[%1]").arg(queue));
            if (auto h = health()) h->markRabbitDisconnected();
            isConnected = false;
            requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
        };
        co_await client->consume(queue, queue, std::move(handlers));
        // A service destroyed during the consume returns without registering anything.
        if (!alive) co_return;
        // Example: a start leaves generation at 7; registration makes it 8 for this consumer; a
        // later stopListen makes it 9, so this consumer's end and error handlers then do nothing.
        ++generation;
        *consumerGeneration = generation;
        activeConsumer_ = generation;
        logI(QStringLiteral("onConsumer Channel %1 queue %2").arg(channelHash, queue));
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is rethrown so completeWhenConnected fails the start as well.
    if (failure) {
        if (alive) {
            logE(QStringLiteral("Ошибка declare/consume очереди queue[%1]").arg(queue), failure);
            isConnected = false;
            requestFullReconnect(QStringLiteral("rabbit_queue_setup_error"));
        }
        std::rethrow_exception(failure);
    }
}

bool ServiceRabbit::hasActiveConsumer() const {
    // An empty activeConsumer_ never equals the generation.
    return activeConsumer_ == generation;
}

void ServiceRabbit::requestFullReconnect(const QString& reason) {
    // No request during disposal, while a reconnect is under way, or without a reconnect manager.
    if (disposed || reconnectInProgress) return;
    if (!di.isRegistered<ServiceReconnectManager>()) return;
    di.get<ServiceReconnectManager>()->requestFullReconnect(reason);
}

void ServiceRabbit::ignore(const QString& reason) {
    if (auto h = health()) h->markRabbitIgnored(reason);
}

void ServiceRabbit::onMessage(const QByteArray& body) {
    // Masked once and reused for both log lines, so no raw secret reaches the log.
    const QString maskedBody = loggableBody(body);
    logD(QStringLiteral("Received ") + maskedBody);
    if (auto h = health()) h->markRabbitMessageReceived();
    // Any failure in handling is caught here: it is counted as a decode error and reported, and
    // never reaches the consumer's message callback.
    try {
        handleMessage(body);
    } catch (...) {
        const auto error = std::current_exception();
        logE(QStringLiteral("Failed decode payload [%1]").arg(maskedBody), error);
        if (auto h = health()) h->markRabbitDecodeError(errorText(error));
        CrashReporting::instance().captureException(QStringLiteral("RabbitDecodeError"), errorText(error),
                                                    stackTraceText());
    }
}

void ServiceRabbit::handleMessage(const QByteArray& body) {
    auto read = [](JsonValueRef json) {
        try {
            return RabbitMessage::fromJson(json);
        } catch (const JsonReadError& e) {
            // The reader names the wrong value; the value of a secret key stays out of the log.
            throw e.withoutSecretValue();
        }
    };
    RabbitMessage message = [&] {
        // The fast parser is tried first; an empty result sends the body to the slower parser
        // below.
        if (const auto root = document_.parse(std::string_view(body.constData(), body.size()))) {
            return read(JsonValueRef(*root));
        }
        // What simdjson refuses, nlohmann reads or explains.
        Json json;
        try {
            json = Json::parse(body.constBegin(), body.constEnd());
        } catch (const Json::parse_error& e) {
            // The parser quotes the text it read last, which may be a secret's value.
            const std::string text = e.what();
            throw std::runtime_error(text.substr(0, text.find("; last read:")));
        }
        return read(json);
    }();

    const QString ownId = di.get<ServiceTerminals>()->localTerminalId;
    const QString ownKey = componentKey();
    // Checked first: config updates need only this check, not the pairing and time checks below.
    if (message.terminalId() != ownId || message.componentKey() != ownKey) {
        logT(QStringLiteral("Игнор сообщения: не совпали terminalId или componentKey messageTerminalId[%1] "
                            "expectedTerminalId[%2] messageComponentKey[%3] expectedComponentKey[%4]")
                 .arg(message.terminalId(), ownId, message.componentKey(), ownKey));
        ignore(QStringLiteral("несовпадение_terminal_или_component"));
        return;
    }
    if (message.isConfigUpdate()) {
        di.get<ServiceTerminals>()->updateConfig(std::get<UpdateConfigData>(message.data).data);
        return;
    }
    if (!message.isLmUpdateContext()) {
        logT(QStringLiteral("Игнор rabbit-сообщения с неподдерживаемым методом method[%1]")
                 .arg(message.method));
        ignore(QStringLiteral("неподдерживаемый_метод"));
        return;
    }

    auto& task = std::get<CreateTaskData>(message.data);
    const AppContext& context = task.payload;
    // An unpaired display, or one without ServicePayloads, ignores every context message;
    // otherwise the context's terminal must equal the paired one.
    std::optional<QString> pairingTerminalId;
    if (di.isRegistered<ServicePayloads>()) {
        if (const auto& root = di.get<ServicePayloads>()->rootPayload()) {
            pairingTerminalId = root->payload.connection.terminalId;
        }
    }
    if (!pairingTerminalId || pairingTerminalId != context.terminalId) {
        logI(QStringLiteral(
                 "Игнор сообщения от другого терминала. messageTerminalId[%1] contextTerminalId[%2] "
                 "payloadTerminalId[%3]")
                 .arg(message.terminalId(), orNull(context.terminalId), orNull(pairingTerminalId)));
        ignore(QStringLiteral("несовпадение_payload_terminal"));
        return;
    }

    // Cut to microseconds to match the precision of the message times.
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    const auto& createdAt = task.createdAt;
    // A stored time too far ahead, for example after the clock moved back, is dropped so it does
    // not make every new message look old.
    if (prevCreatedAt && *prevCreatedAt - now > futureTolerance) {
        logE(QStringLiteral("Сброс некорректного prevCreatedAt из будущего prevCreatedAt[%1] now[%2]")
                 .arg(isoLocalText(*prevCreatedAt), isoLocalText(now)));
        prevCreatedAt.reset();
    }
    // A message from the future is ignored and leaves prevCreatedAt unchanged.
    if (createdAt && *createdAt - now > futureTolerance) {
        logE(QStringLiteral("Игнор сообщения с подозрительным createdAt из будущего newCreatedAt[%1] now[%2]")
                 .arg(isoLocalText(*createdAt), isoLocalText(now)));
        ignore(QStringLiteral("createdAt_из_будущего"));
        return;
    }
    // Example: previous 12:00:05.000, new 12:00:04.700 gives a delta of 300 ms, which is ignored
    // only if it exceeds reorderTolerance and is otherwise applied.
    if (prevCreatedAt && createdAt && *createdAt < *prevCreatedAt) {
        const auto delta = *prevCreatedAt - *createdAt;
        const auto deltaMs = std::chrono::duration_cast<std::chrono::milliseconds>(delta).count();
        const QString texts = QStringLiteral("prevCreatedAt[%1] newCreatedAt[%2] deltaMs[%3]")
                                  .arg(isoLocalText(*prevCreatedAt), isoLocalText(*createdAt))
                                  .arg(deltaMs);
        if (delta > reorderTolerance) {
            logI(QStringLiteral("Игнор старого сообщения. ") + texts);
            ignore(QStringLiteral("старое_сообщение"));
            return;
        }
        logI(QStringLiteral("Принимаем слегка несортированное сообщение ") + texts);
    }
    // A message without createdAt passes every time check.
    if (!createdAt) {
        logI(QStringLiteral("Применяем контекст без createdAt prevCreatedAt[%1] contextTerminalId[%2]")
                 .arg(isoLocalTextOrNull(prevCreatedAt), orNull(context.terminalId)));
    }

    // Assigned even when empty, so after a message without a time the next message is not compared
    // with anything.
    prevCreatedAt = createdAt;
    const QString orderOpened = context.orderOpened ? flagText(*context.orderOpened) : QStringLiteral("null");
    logI(QStringLiteral(
             "Применяем app context createdAt[%1] currentOvraScreen[%2] orderOpened[%3] orderId[%4] "
             "orderNumber[%5]")
             .arg(isoLocalTextOrNull(createdAt), orNull(context.currentOvraScreen), orderOpened,
                  context.order ? context.order->id : QStringLiteral("null"),
                  context.order ? orNull(context.order->number) : QStringLiteral("null")));
    di.get<ServiceAppContext>()->setContext(std::move(task.payload));
    if (auto h = health()) h->markContextUpdated(createdAt);
}

Task<void> ServiceRabbit::onDispose() {
    // Set before stopping so a consumer end or error during the close does not request a
    // reconnect.
    disposed = true;
    co_await stopListen(true);
}
