#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUuid>

#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "await.h"
#include "broker_listener_services.h"
#include "configs/config_product.h"
#include "rabbit_broker.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

inline RabbitBroker& broker() {
    return RabbitBrokerEnvironment::broker();
}

template <class Predicate>
inline bool waitUntil(Predicate done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        // One more look after the limit: a slow check may have used it all up.
        if (waited.elapsed() > limitMs) return done();
        handleEventsFor(20);
    }
    return true;
}

// The broker's connections whose client-given name has the display's form.
inline QList<RabbitBroker::Connection> displayConnections() {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]{8}_lumeno-app$"));
    QList<RabbitBroker::Connection> found;
    for (const auto& connection : broker().connections()) {
        if (form.match(connection.clientName).hasMatch()) found << connection;
    }
    return found;
}

// The listener with the real client against the test broker. The full reconnect's connect step stands
// in for the terminals service by starting the listener again with the same broker credentials.
class ServiceRabbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        registerBrokerListenerServices();
        ServiceReconnectManager::Steps steps = ServiceReconnectManager::defaultSteps();
        steps.sendConnect = []() -> Task<void> { co_await di.get<ServiceRabbit>()->startListen(config()); };
        // The subscribe step waits while the test holds it, and fails once unpaired as the real one does.
        steps.subscribe = [this](QString) -> Task<void> {
            if (subscribeGate) {
                Future<void> released = subscribeGate->future();
                co_await released;
            }
            if (!di.get<ServicePayloads>()->rootPayload())
                throw std::logic_error("sendSubscribe вернул null");
        };
        di.registerSingleton<ServiceReconnectManager>(std::make_shared<ServiceReconnectManager>(steps));

        ownId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        di.get<ServiceTerminals>()->localTerminalId = ownId;
        queue = ownId + QStringLiteral("-lumeno-app");
        pairWithPointOfSale();
        subscriber = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
            [this](const EventAppContextChanged&) { ++events; });
    }
    void TearDown() override {
        releaseSubscribe();
        subscriber.reset();
        di.get<ServiceReconnectManager>()->onDispose();
        awaitTask(di.get<ServiceRabbit>()->onDispose());
        di.get<ToolsStorage>()->remove(ServicePayloads::keyPayload);
        broker().deleteQueue(queue);
        di.reset();
    }

    static RabbitMQConfig config() {
        RabbitMQConfig c;
        c.host = broker().host();
        c.port = QString::number(broker().port());
        c.vhost = broker().vhost();
        c.user = broker().user();
        c.password = broker().password();
        return c;
    }
    QByteArray contextMessage(const char* greeting, const char* contextTerminal = "pos-1") const {
        Json data{{"terminal_id", ownId.toStdString()},
                  {"component_key", "lumeno-app"},
                  {"method", "lm_update_context"},
                  {"payload", {{"terminalId", contextTerminal}, {"greetingText", greeting}}}};
        return QByteArray::fromStdString(Json{{"method", "create_task"}, {"data", data}}.dump());
    }
    static int loggedCount(const QString& text) {
        int count = 0;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            for (const auto& line : entry.lines) count += line.contains(text) ? 1 : 0;
        }
        return count;
    }
    bool consuming() { return broker().consumerTags(queue).contains(queue); }
    void listen() {
        ASSERT_TRUE(broker().declareQueue(queue));
        awaitTask(di.get<ServiceRabbit>()->startListen(config()));
        ASSERT_TRUE(consuming());
    }
    std::optional<QString> greeting() const {
        auto context = di.get<ServiceAppContext>()->appContext();
        return context ? context->greetingText : std::nullopt;
    }

    // Holds every full reconnect in its subscribe step (after the listener is up again) until released.
    void holdSubscribe() { subscribeGate.emplace(); }
    void releaseSubscribe() {
        if (!subscribeGate) return;
        Completer<void> gate = *subscribeGate;
        subscribeGate.reset();
        gate.complete();
    }
    // Deletes the queue and brings it back as the point of sale would: the consumer ends.
    void deleteAndRedeclareQueue(int endsBefore) {
        ASSERT_TRUE(broker().deleteQueue(queue));
        ASSERT_TRUE(waitUntil(
            [endsBefore] { return loggedCount(QStringLiteral("Rabbit consumer завершен")) > endsBefore; },
            kEventWaitMs));
        ASSERT_TRUE(broker().declareQueue(queue));
    }
    // A full reconnect after a deleted queue, held while it confirms the subscription.
    void reconnectHeldInSubscribe() {
        listen();
        holdSubscribe();
        deleteAndRedeclareQueue(0);
        ASSERT_TRUE(waitUntil([] { return loggedCount(QStringLiteral("шаг[lumeno_subscribe] старт")) > 0; },
                              kEventWaitMs));
        ASSERT_TRUE(consuming());
        ASSERT_TRUE(di.get<ServiceRabbit>()->reconnectInProgress);
    }
    void expectListeningAgain(const char* greetingText) {
        // Each look at the broker's consumers runs rabbitmqctl, which takes seconds on a loaded machine:
        // wait on the listener's own state, then confirm once with the broker.
        ASSERT_TRUE(waitUntil([] { return di.get<ServiceRabbit>()->hasActiveConsumer(); }, 60000));
        ASSERT_TRUE(waitUntil([this] { return consuming(); }, 60000));
        ASSERT_TRUE(broker().publish(queue, contextMessage(greetingText)));
        ASSERT_TRUE(waitUntil([this, greetingText] { return greeting() == QString::fromUtf8(greetingText); },
                              kEventWaitMs));
    }

    QString ownId;
    QString queue;
    std::optional<Completer<void>> subscribeGate;
    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> subscriber;
    int events = 0;
};
