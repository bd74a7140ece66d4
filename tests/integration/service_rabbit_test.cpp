#include "app/services/service_rabbit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUuid>
#include <iostream>

#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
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

namespace {

[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

RabbitBroker& broker() {
    return RabbitBrokerEnvironment::broker();
}

template <class Predicate>
bool waitUntil(Predicate done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The broker's connections whose client-given name has the display's form.
QList<RabbitBroker::Connection> displayConnections() {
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
            5000));
        ASSERT_TRUE(broker().declareQueue(queue));
    }
    // A full reconnect after a deleted queue, held while it confirms the subscription.
    void reconnectHeldInSubscribe() {
        listen();
        holdSubscribe();
        deleteAndRedeclareQueue(0);
        ASSERT_TRUE(
            waitUntil([] { return loggedCount(QStringLiteral("шаг[lumeno_subscribe] старт")) > 0; }, 15000));
        ASSERT_TRUE(consuming());
        ASSERT_TRUE(di.get<ServiceRabbit>()->reconnectInProgress);
    }
    void expectListeningAgain(const char* greetingText) {
        ASSERT_TRUE(
            waitUntil([this] { return consuming() && di.get<ServiceRabbit>()->hasActiveConsumer(); }, 20000));
        ASSERT_TRUE(broker().publish(queue, contextMessage(greetingText)));
        ASSERT_TRUE(
            waitUntil([this, greetingText] { return greeting() == QString::fromUtf8(greetingText); }, 5000));
    }

    QString ownId;
    QString queue;
    std::optional<Completer<void>> subscribeGate;
    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> subscriber;
    int events = 0;
};

TEST_F(ServiceRabbitTest, PublishedContextReachesTheContextServiceWithOneEvent) {
    listen();
    ASSERT_TRUE(broker().publish(queue, contextMessage("Здравствуйте")));
    ASSERT_TRUE(waitUntil([this] { return events > 0; }, 5000));
    EXPECT_EQ(greeting(), QStringLiteral("Здравствуйте"));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(di.get<ServiceConnectionHealth>()->rabbitMessages, 1);
    EXPECT_EQ(loggedCount(broker().password()), 0);
}

TEST_F(ServiceRabbitTest, MissingQueueFailsTheStartAndRequestsAReconnect) {
    EXPECT_THROW(awaitTask(di.get<ServiceRabbit>()->startListen(config())), std::exception);
    EXPECT_EQ(loggedCount(QStringLiteral(
                  "ServiceReconnectManager[rabbit_queue_setup_error]: запрос полного реконнекта")),
              1);
    di.get<ServiceReconnectManager>()->cancelPending();
}

TEST_F(ServiceRabbitTest, DeletedQueueLeadsToOneDebouncedFullReconnect) {
    listen();
    ASSERT_TRUE(broker().deleteQueue(queue));
    ASSERT_TRUE(waitUntil([] { return loggedCount(QStringLiteral("Rabbit consumer завершен")) > 0; }, 5000));
    ASSERT_TRUE(broker().declareQueue(queue));  // the point of sale brings the queue back
    ASSERT_TRUE(waitUntil([] { return loggedCount(QStringLiteral("полный реконнект успешен")) > 0; }, 15000));
    EXPECT_TRUE(consuming());
    EXPECT_EQ(loggedCount(QStringLiteral("старт полного реконнекта")), 1);

    ASSERT_TRUE(broker().publish(queue, contextMessage("Снова")));
    ASSERT_TRUE(waitUntil([this] { return greeting() == QStringLiteral("Снова"); }, 5000));
}

TEST_F(ServiceRabbitTest, BrokerStopAndRestartEndsInAConsumerAgain) {
    listen();
    ASSERT_TRUE(broker().stopApp());
    ASSERT_TRUE(waitUntil([] { return !di.get<ServiceRabbit>()->isConnected; }, 15000));
    ASSERT_TRUE(broker().startApp());
    ASSERT_TRUE(waitUntil([this] { return di.get<ServiceRabbit>()->isConnected && consuming(); }, 40000));
    ASSERT_TRUE(broker().publish(queue, contextMessage("После перезапуска")));
    ASSERT_TRUE(waitUntil([this] { return greeting() == QStringLiteral("После перезапуска"); }, 5000));
}

TEST_F(ServiceRabbitTest, BrokerSeesOneConnectionNamedWithEightRandomCharactersAndTheComponentKey) {
    listen();
    const auto named = displayConnections();
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].clientName.size(), 8 + 1 + 10) << named[0].clientName.toStdString();
    EXPECT_EQ(broker().consumerTags(queue), QStringList{queue});
}

// One of each reason to drop a message, then a good one: the drops are counted by reason, nothing of them
// reaches the context, and the good one is applied with one event.
TEST_F(ServiceRabbitTest, ContextsAreAppliedOrIgnoredForTheRightReasons) {
    listen();
    Json noPayload = Json::parse(contextMessage("x").toStdString());
    noPayload["data"].erase("payload");
    Json otherDisplay = Json::parse(contextMessage("x").toStdString());
    otherDisplay["data"]["terminal_id"] = "another-display";
    Json otherMethod = Json::parse(contextMessage("x").toStdString());
    otherMethod["data"]["method"] = "lm_other";
    const QList<QByteArray> dropped{
        contextMessage("Чужой терминал", "pos-2"),     "not json {",
        QByteArray::fromStdString(noPayload.dump()),   QByteArray::fromStdString(otherDisplay.dump()),
        QByteArray::fromStdString(otherMethod.dump()),
    };
    for (const QByteArray& message : dropped) ASSERT_TRUE(broker().publish(queue, message));
    ASSERT_TRUE(broker().publish(queue, contextMessage("Свой")));

    ASSERT_TRUE(waitUntil([this] { return greeting().has_value(); }, 5000));
    EXPECT_EQ(greeting(), QStringLiteral("Свой"));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(events, 1);
    auto health = di.get<ServiceConnectionHealth>();
    EXPECT_EQ(health->rabbitMessages, 6);
    EXPECT_EQ(health->rabbitDecodeErrors, 2);
    EXPECT_EQ(health->contextUpdates, 1);
    EXPECT_EQ(health->ignoredByReason.format(),
              "несовпадение_payload_terminal:1,"
              "несовпадение_terminal_или_component:1,"
              "неподдерживаемый_метод:1");
    EXPECT_EQ(loggedCount(QStringLiteral("Failed decode payload")), 2);
    EXPECT_EQ(loggedCount(QStringLiteral("полного реконнекта")), 0);
    EXPECT_TRUE(consuming());
}

TEST_F(ServiceRabbitTest, BrokerClosingTheConnectionEndsInANewConsumerThroughTheFullReconnect) {
    listen();
    const auto before = displayConnections();
    ASSERT_EQ(before.size(), 1);
    ASSERT_TRUE(broker().closeConnection(before[0].pid, QStringLiteral("closed by the test")));

    ASSERT_TRUE(waitUntil([] { return loggedCount(QStringLiteral("полный реконнект успешен")) > 0; }, 20000));
    EXPECT_EQ(loggedCount(
                  QStringLiteral("ServiceReconnectManager[rabbit_consumer_error]: старт полного реконнекта")),
              1);
    EXPECT_TRUE(consuming());
    const auto after = displayConnections();
    ASSERT_EQ(after.size(), 1);
    EXPECT_NE(after[0].pid, before[0].pid);
    EXPECT_NE(after[0].clientName, before[0].clientName);  // each connection draws a new name

    ASSERT_TRUE(broker().publish(queue, contextMessage("После закрытия")));
    ASSERT_TRUE(waitUntil([this] { return greeting() == QStringLiteral("После закрытия"); }, 5000));
    EXPECT_EQ(di.get<ServiceConnectionHealth>()->rabbitConnects, 2);
}

TEST_F(ServiceRabbitTest, FrozenBrokerIsDetectedByTheHeartbeatAndConsumedAgainAfterThaw) {
    listen();
    struct Thaw {
        ~Thaw() { broker().thaw(); }
    } thawAtTheEnd;
    broker().freeze();
    QElapsedTimer clock;
    clock.start();
    // Nothing may ask the frozen broker anything here: rabbitmqctl would hang with it.
    const bool detected = waitUntil([] { return !di.get<ServiceRabbit>()->isConnected; }, 40000);
    const qint64 detectedMs = clock.elapsed();
    broker().thaw();
    ASSERT_TRUE(detected);
    std::cout << "[ figure   ] frozen broker detected after " << detectedMs << " ms" << std::endl;
    EXPECT_GE(loggedCount(QStringLiteral("HeartbeatFailure")), 1);

    ASSERT_TRUE(waitUntil([] { return loggedCount(QStringLiteral("полный реконнект успешен")) > 0; }, 40000));
    // The heartbeat failure alone asks for nothing; the consumer's failed stream does.
    EXPECT_EQ(loggedCount(
                  QStringLiteral("ServiceReconnectManager[rabbit_consumer_error]: старт полного реконнекта")),
              1);
    EXPECT_TRUE(consuming());
    ASSERT_TRUE(broker().publish(queue, contextMessage("После заморозки")));
    ASSERT_TRUE(waitUntil([this] { return greeting() == QStringLiteral("После заморозки"); }, 5000));
}

// The broker closes the connection while the reconnect after a deleted queue still runs: the listener
// asks for nothing meanwhile, so once the run ends it must ask again.
TEST_F(ServiceRabbitTest, QueueDeletedThenConnectionClosedEndsInAConsumerAgain) {
    reconnectHeldInSubscribe();
    const auto connections = displayConnections();
    ASSERT_EQ(connections.size(), 1);
    ASSERT_TRUE(broker().closeConnection(connections[0].pid));
    ASSERT_TRUE(
        waitUntil([] { return loggedCount(QStringLiteral("Ошибка потока Rabbit consumer")) > 0; }, 5000));
    releaseSubscribe();
    expectListeningAgain("После двух сбоев");
    EXPECT_EQ(loggedCount(QStringLiteral("старт полного реконнекта")), 2);
    EXPECT_EQ(loggedCount(QStringLiteral("после реконнекта нет активного consumer")), 1);
}

TEST_F(ServiceRabbitTest, ConsumerCancelledWhileAReconnectRunsEndsInAConsumerAgain) {
    reconnectHeldInSubscribe();
    deleteAndRedeclareQueue(1);
    releaseSubscribe();
    expectListeningAgain("После второй отмены");
    EXPECT_EQ(loggedCount(QStringLiteral("старт полного реконнекта")), 2);
}

// A stop while the connection opens (here the broker cannot answer the handshake) ends the start at once;
// a later start is not held behind it.
TEST_F(ServiceRabbitTest, StopWhileTheConnectionOpensEndsTheStartAndTheNextStartListens) {
    ASSERT_TRUE(broker().declareQueue(queue));
    auto rabbit = di.get<ServiceRabbit>();
    Completer<void> first;
    {
        struct Thaw {
            ~Thaw() { broker().thaw(); }
        } thawAtTheEnd;
        broker().freeze();
        async_detail::forward(rabbit->startListen(config()), first);
        waitUntil([] { return false; }, 300);
        awaitTask(rabbit->stopListen(false));
        waitUntil([&first] { return first.isCompleted(); }, 3000);
    }
    ASSERT_TRUE(first.isCompleted());
    try {
        awaitTask([](Future<void> outcome) -> Task<void> { co_await outcome; }(first.future()));
        FAIL() << "the start succeeded";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("closed"))) << e.what();
    }
    EXPECT_FALSE(rabbit->startInFlight.has_value());

    awaitTask(rabbit->startListen(config()), 15000);
    EXPECT_TRUE(consuming());
}

// Unpairing while a run confirms the subscription: the run fails (nothing to subscribe) and no retry runs
// while unpaired, so the listener goes on consuming.
TEST_F(ServiceRabbitTest, UnpairingDuringAReconnectLeavesTheListenerAlone) {
    reconnectHeldInSubscribe();
    di.get<ServicePayloads>()->clear();
    di.get<ServiceReconnectManager>()->cancelPending();  // as unpairing does
    releaseSubscribe();
    ASSERT_TRUE(waitUntil([] { return loggedCount(QStringLiteral("ошибка полного реконнекта")) > 0; }, 5000));
    const int stops = loggedCount(QStringLiteral("Rabbit stopListen запрошен"));
    // Longer than the first retry's delay.
    waitUntil([] { return false; }, 2 * 1000 + 1500);
    EXPECT_EQ(loggedCount(QStringLiteral("старт полного реконнекта")), 1);
    EXPECT_EQ(loggedCount(QStringLiteral("Rabbit stopListen запрошен")), stops);
    EXPECT_TRUE(consuming());
    EXPECT_TRUE(di.get<ServiceRabbit>()->hasActiveConsumer());
}

}  // namespace
