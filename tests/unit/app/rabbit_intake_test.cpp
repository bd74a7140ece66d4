/*
 * Drives ServiceRabbit inside a di container filled with the broker listener services, with a
 * virtual clock and a factory that hands out scripted fake clients, so intake and listener starts
 * run without a broker. Intake tests pass raw bodies to onMessage. They observe the result through
 * the ignore-reason and decode-error counters of ServiceConnectionHealth, the cached console log,
 * and a count of EventAppContextChanged events. Start tests call startListen, then complete or
 * fail the fake client's channel and declare replies and advance the clock across the 2 s pause
 * after connecting and the 45 s start limit. The reconnect subclass registers a
 * ServiceReconnectManager whose stop step only counts runs, so each reconnect the listener asks
 * for shows up in that count.
 */
#include <gtest/gtest.h>

#include <QDateTime>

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
#include "rabbit_fake_client.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"
#include "virtual_clock.h"

namespace {

using namespace std::chrono_literals;

class RabbitIntakeTest : public ::testing::Test {
protected:
    // di is reset first so every test starts from fresh singletons. The local terminal id and the
    // pairing are set before any message arrives, because the addressing and payload-terminal
    // checks compare against them. The unpaired part of AddressingAndMethodFilters shows that the
    // default context terminal pos-1 passes only while paired.
    void SetUp() override {
        di.reset();
        registerBrokerListenerServices();
        di.get<ServiceTerminals>()->localTerminalId = QStringLiteral("own-1");
        pairWithPointOfSale();
        subscriber = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
            [this](const EventAppContextChanged&) { ++events; });
    }
    // The subscriber is released before the container it came from is reset. The stored payload is
    // removed while storage is still reachable through di.
    void TearDown() override {
        subscriber.reset();
        di.get<ToolsStorage>()->remove(ServicePayloads::keyPayload);
        di.reset();
    }

    // The defaults pass every filter, and each argument lets exactly one check fail. terminal and
    // key drive addressing, method drives the supported-method check, contextTerminal drives the
    // payload-terminal check, and createdAt feeds the ordering guard. A nullopt createdAt leaves
    // the field out entirely.
    static QByteArray contextMessage(std::optional<std::string> createdAt,
                                     const char* contextTerminal = "pos-1", const char* terminal = "own-1",
                                     const char* key = "lumeno-app",
                                     const char* method = "lm_update_context") {
        Json data{{"id", "task-1"},
                  {"terminal_id", terminal},
                  {"component_key", key},
                  {"method", method},
                  {"payload", {{"terminalId", contextTerminal}, {"greetingText", "Привет"}}}};
        if (createdAt) data["created_at"] = *createdAt;
        return QByteArray::fromStdString(Json{{"method", "create_task"}, {"data", data}}.dump());
    }
    // A creation time `offset` from the virtual clock's now, in UTC with microseconds.
    std::string at(std::chrono::microseconds offset) const {
        // Example: with now at 12:00:00.25 and an offset of -60 s, secs floors to 11:59:00 and
        // micros is 250000, giving T11:59:00.250000Z. floor rather than truncation keeps micros
        // non-negative.
        const Instant instant = std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()) + offset;
        const auto secs = std::chrono::floor<std::chrono::seconds>(instant);
        const auto micros = (instant - secs).count();
        return (QDateTime::fromSecsSinceEpoch(secs.time_since_epoch().count(), Qt::UTC)
                    .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                QStringLiteral(".%1Z").arg(micros, 6, 10, QLatin1Char('0')))
            .toStdString();
    }

    static std::shared_ptr<ServiceRabbit> rabbit() { return di.get<ServiceRabbit>(); }
    static std::shared_ptr<ServiceConnectionHealth> health() { return di.get<ServiceConnectionHealth>(); }
    // value() gives 0 for a reason never counted, so before/after differences work from the very
    // first case.
    static int ignored(const char* reason) {
        return health()->ignoredByReason.value(QString::fromUtf8(reason));
    }
    static bool logged(const QString& text) {
        // Every line of every cached entry is searched, so a secret proven absent here is absent
        // from the whole console log.
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            for (const auto& line : entry.lines) {
                if (line.contains(text)) return true;
            }
        }
        return false;
    }

    VirtualClock clock;
    // Living for the whole test, the factory makes every client ServiceRabbit creates a recorded
    // fake.
    FakeRabbitClients clients;
    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> subscriber;
    // Counts applied contexts. It is the sign that a message got past every filter.
    int events = 0;
};

TEST_F(RabbitIntakeTest, AddressingAndMethodFilters) {
    struct Case {
        QByteArray body;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {contextMessage(std::nullopt, "pos-1", "other"), "несовпадение_terminal_или_component"},
        {contextMessage(std::nullopt, "pos-1", "own-1", "other-app"), "несовпадение_terminal_или_component"},
        {R"({"method":"ping","data":{"terminal_id":"own-1","key":"lumeno-app"}})",
         "несовпадение_terminal_или_component"},
        {R"({"method":"update_config","data":{"terminal_id":"x","key":"lumeno-app","data":{}}})",
         "несовпадение_terminal_или_component"},
        {contextMessage(std::nullopt, "pos-1", "own-1", "lumeno-app", "other_task"),
         "неподдерживаемый_метод"},
        {contextMessage(std::nullopt, "pos-2"), "несовпадение_payload_terminal"},
        {R"({"method":"create_task","data":{"terminal_id":"own-1","component_key":"lumeno-app",
            "method":"lm_update_context","payload":{}}})",
         "несовпадение_payload_terminal"},
    };
    // Several cases share a reason, so each body is checked to add exactly one to its own counter
    // relative to the value just before it.
    for (const auto& c : cases) {
        const int before = ignored(c.reason);
        rabbit()->onMessage(c.body);
        EXPECT_EQ(ignored(c.reason), before + 1) << c.body.toStdString();
    }
    EXPECT_EQ(events, 0);
    // The log names the outer method create_task for the unsupported inner task method.
    EXPECT_TRUE(logged(QStringLiteral("неподдерживаемым методом method[create_task]")));

    // Unpaired: every context is dropped at the terminal check.
    di.get<ServicePayloads>()->clear();
    rabbit()->onMessage(contextMessage(std::nullopt));
    // The count is 3: the two payload-terminal cases above plus this message, which fails that
    // check once pairing is cleared.
    EXPECT_EQ(ignored("несовпадение_payload_terminal"), 3);
    EXPECT_EQ(events, 0);
    // Every body counts as one received message, filtered or not: the seven cases plus the
    // unpaired one.
    EXPECT_EQ(health()->rabbitMessages, static_cast<std::int64_t>(cases.size()) + 1);
}

TEST_F(RabbitIntakeTest, OrderingGuard) {
    struct Step {
        std::optional<std::chrono::microseconds> createdAt;  // relative to now; none: no created_at
        bool applied;
        const char* reason = nullptr;
    };
    // Each case starts with a remembered creation time 60 s ago (T).
    const auto t = -60s;
    // With T at -60 s, the cases cover both limits. -70 s is exactly 10 s older and is still
    // accepted with a log line, while -70.001 s is 1 ms past that and is ignored as old. -59 s is
    // simply newer. +300 s is the furthest future accepted, and +300.001 s is rejected. So both
    // the 10000 ms tolerance and the 300 s future limit are inclusive.
    const std::vector<Step> cases = {
        {t - 10s, true},
        {t - 10001ms, false, "старое_сообщение"},
        {t + 1s, true},
        {std::chrono::microseconds(300s), true},
        {std::chrono::microseconds(300001ms), false, "createdAt_из_будущего"},
        {std::nullopt, true},
    };
    for (const auto& c : cases) {
        // Clearing first guarantees that the message at T is accepted and becomes the remembered
        // time, whatever the previous case left.
        rabbit()->prevCreatedAt.reset();
        rabbit()->onMessage(contextMessage(at(t)));
        ASSERT_TRUE(rabbit()->prevCreatedAt.has_value());
        const auto remembered = rabbit()->prevCreatedAt;
        const int before = events;
        rabbit()->onMessage(contextMessage(c.createdAt ? std::optional(at(*c.createdAt)) : std::nullopt));
        EXPECT_EQ(events, before + (c.applied ? 1 : 0)) << (c.createdAt ? c.createdAt->count() : -1);
        if (c.reason) {
            EXPECT_GE(ignored(c.reason), 1);
            // A rejected message leaves the remembered time unchanged.
            EXPECT_EQ(rabbit()->prevCreatedAt, remembered);
        }
    }
    EXPECT_TRUE(logged(QStringLiteral("Принимаем слегка несортированное сообщение")));
    // deltaMs is logged both for the accepted 10000 ms case and for the rejected 10001 ms one.
    EXPECT_TRUE(logged(QStringLiteral("deltaMs[10000]")));
    EXPECT_TRUE(logged(QStringLiteral("deltaMs[10001]")));

    // No creation time clears the remembered one: any past context passes afterwards.
    rabbit()->onMessage(contextMessage(std::nullopt));
    // A context without created_at empties the remembered time rather than keeping the older one.
    EXPECT_FALSE(rabbit()->prevCreatedAt.has_value());
    const int before = events;
    rabbit()->onMessage(contextMessage(at(-3600s)));
    EXPECT_EQ(events, before + 1);
}

TEST_F(RabbitIntakeTest, RememberedTimeFromTheFutureIsReset) {
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(clock.now());
    // 301 s ahead is past the 300 s future limit, so the remembered time is treated as wrong and
    // cleared. That lets a message an hour old through.
    rabbit()->prevCreatedAt = now + 301s;
    rabbit()->onMessage(contextMessage(at(-3600s)));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(logged(QStringLiteral("Сброс некорректного prevCreatedAt из будущего")));

    // Both ahead: the remembered time is emptied first, then the message is ignored.
    rabbit()->prevCreatedAt = now + 400s;
    // This message at +301 s is itself beyond the limit. Clearing the remembered time does not
    // rescue it, and it is still ignored.
    rabbit()->onMessage(contextMessage(at(301s)));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(ignored("createdAt_из_будущего"), 1);
    EXPECT_FALSE(rabbit()->prevCreatedAt.has_value());
}

TEST_F(RabbitIntakeTest, DecodeFailuresAreCountedAndTheNextMessageIsHandled) {
    // Each body fails at a different decoding stage: not JSON, not an object, a non-string method,
    // no data, no task method or payload, an unparsable created_at, and a numeric one. Each must
    // add one decode error without throwing out of onMessage.
    const std::vector<QByteArray> broken = {
        "not json",
        "[1,2]",
        R"({"method":1,"data":{}})",
        R"({"method":"create_task"})",
        R"({"method":"create_task","data":{"terminal_id":"own-1","component_key":"lumeno-app"}})",
        contextMessage(std::string("yesterday")),
        R"({"method":"create_task","data":{"terminal_id":"own-1","component_key":"lumeno-app",
            "method":"lm_update_context","payload":{},"created_at":5}})",
    };
    for (const auto& body : broken) rabbit()->onMessage(body);
    EXPECT_EQ(health()->rabbitDecodeErrors, static_cast<std::int64_t>(broken.size()));
    // With no remembered time, at(0s) passes the ordering guard, which shows the failures above
    // left nothing behind that blocks a valid context.
    rabbit()->onMessage(contextMessage(at(0s)));
    EXPECT_EQ(events, 1);
    ASSERT_TRUE(di.get<ServiceAppContext>()->appContext());
    EXPECT_EQ(di.get<ServiceAppContext>()->appContext()->greetingText, QStringLiteral("Привет"));
}

TEST_F(RabbitIntakeTest, UpdateConfigReplacesTerminalSettingsAndMasksThePin) {
    const QByteArray body =
        R"({"method":"update_config","data":{"terminal_id":"own-1","key":"lumeno-app",
            "data":{"settings_pin":"9876","session_timeout_minutes":7}}})";
    // With no connect data held, the update has nothing to replace.
    rabbit()->onMessage(body);  // nothing held: nothing changes
    EXPECT_FALSE(di.get<ServiceTerminals>()->connectData.has_value());
    di.get<ServiceTerminals>()->connectData = ConnectResponse{};
    rabbit()->onMessage(body);
    ASSERT_TRUE(di.get<ServiceTerminals>()->connectData->config.data.has_value());
    EXPECT_EQ(di.get<ServiceTerminals>()->connectData->config.data->settingsPin, QStringLiteral("9876"));
    // The PIN travels in the body, so this proves the logged copy of the received message is
    // masked.
    EXPECT_FALSE(logged(QStringLiteral("9876")));
    EXPECT_EQ(health()->rabbitDecodeErrors, 0);

    // Bodies that are not valid JSON still keep their secrets out of the log.
    const std::vector<QByteArray> broken = {
        R"({"method":"update_config","data":{"terminal_id":"own-1","key":"lumeno-app","data":{"settings_pin":"5432")",
        R"({"method":"update_config","data":{"data":{"Settings_Pin":"5432","password":"pw-5432"}}},)",
        R"({"data":{"settings_pin":5432x}})",
        R"({"data":{"settings_pin" : "54)",
        R"({"method":"update_config","data":{"terminal_id":"own-1","key":"lumeno-app","data":{"settings_pin":5432}}})",
    };
    for (const auto& b : broken) rabbit()->onMessage(b);
    EXPECT_EQ(health()->rabbitDecodeErrors, static_cast<std::int64_t>(broken.size()));
    EXPECT_FALSE(logged(QStringLiteral("5432"))) << "a PIN reached the log";
    EXPECT_FALSE(logged(QStringLiteral("\"54"))) << "a PIN reached the log";
    // Even an unquoted, malformed value is logged as a quoted ***.
    EXPECT_TRUE(logged(QStringLiteral(R"(Received {"data":{"settings_pin":"***"}})")));
    // The addressing fields stay readable; only secrets are masked.
    EXPECT_TRUE(logged(QStringLiteral(R"("terminal_id":"own-1","key":"lumeno-app")")));
}

class RabbitStartTest : public RabbitIntakeTest {
protected:
    // Fixed settings let the client settings and the start log line be compared. The distinctive
    // password can be searched for in the log to prove it is absent.
    static RabbitMQConfig config(const char* port = "5673") {
        RabbitMQConfig c;
        c.host = QStringLiteral("broker.local");
        c.port = QString::fromUtf8(port);
        c.vhost = QStringLiteral("/v");
        c.user = QStringLiteral("u");
        c.password = QStringLiteral("p4ss-secret");
        return c;
    }
};

TEST_F(RabbitStartTest, TwoStartsShareOneConnectionAndOneOutcome) {
    int done = 0;
    // Both coroutines await startListen before any reply. Only one fake client is made, and both
    // finish on the same outcome.
    auto first = [](int& done) -> Task<void> {
        co_await rabbit()->startListen(config());
        ++done;
    };
    first(done);
    first(done);
    processEvents();
    ASSERT_EQ(clients.made.size(), 1u);
    auto client = clients.last();
    EXPECT_EQ(client->settings.port, 5673);
    EXPECT_EQ(client->settings.frameMax, 4096);
    EXPECT_TRUE(client->settings.connectionName.endsWith(QStringLiteral("_lumeno-app")));
    // 19 characters in total: 8 before the underscore, then the underscore and the 10-character
    // key the name ends with.
    EXPECT_EQ(client->settings.connectionName.size(), 8 + 1 + 10);
    client->channelReply.complete(1);
    // 1999 ms into the pause nothing is declared yet. The next millisecond releases both starts.
    clock.advance(1999ms);
    EXPECT_TRUE(client->declaredQueues.empty());  // the 2 s pause after connecting
    clock.advance(1ms);
    EXPECT_EQ(done, 2);
    // Queue name and consumer tag are both the local terminal id joined to the key with a hyphen.
    EXPECT_EQ(client->declaredQueues, std::vector<QString>{QStringLiteral("own-1-lumeno-app")});
    EXPECT_EQ(client->consumerTag, QStringLiteral("own-1-lumeno-app"));
    EXPECT_TRUE(rabbit()->isConnected);
    EXPECT_FALSE(logged(QStringLiteral("p4ss-secret")));
    EXPECT_TRUE(logged(
        QStringLiteral("Rabbit startListen запрошен host[broker.local] port[5673] vhost[/v] user[u]")));

    // Deliveries from the fake reach onMessage through the handlers that were passed to consume.
    client->deliver(contextMessage(at(0s)));
    EXPECT_EQ(events, 1);
}

TEST_F(RabbitStartTest, EveryStartForgetsTheRememberedCreationTime) {
    rabbit()->onMessage(contextMessage(at(0s)));
    ASSERT_TRUE(rabbit()->prevCreatedAt.has_value());
    // The start is not awaited; the remembered time is already cleared when startListen returns.
    rabbit()->startListen(config());
    EXPECT_FALSE(rabbit()->prevCreatedAt.has_value());
    // So the first context after the start passes however old it is.
    rabbit()->onMessage(contextMessage(at(-3600s)));
    EXPECT_EQ(events, 2);
    // The start ends before the test does.
    clients.last()->channelReply.fail(AmqpException({AmqpErrorRole::ConnectionFailed, 0, "refused"}));
    processEvents();
}

TEST_F(RabbitStartTest, PortThatDoesNotParseUses5672) {
    // An empty port, a non-numeric one and one above 65535 all fall back to 5672. Each start is
    // failed so the next one is not held behind it.
    for (const char* port : {"", "abc", "70000"}) {
        rabbit()->startListen(config(port));
        processEvents();
        EXPECT_EQ(clients.last()->settings.port, 5672) << port;
        clients.last()->channelReply.fail(AmqpException({AmqpErrorRole::ConnectionFailed, 0, "refused"}));
        processEvents();
    }
}

TEST_F(RabbitStartTest, ConnectionFailureFailsTheStartWithItsError) {
    auto start = rabbit()->startListen(config());
    processEvents();
    clients.last()->channelReply.fail(AmqpException({AmqpErrorRole::ConnectionFailed, 0, "refused"}));
    try {
        awaitTask(std::move(start));
        FAIL() << "the start succeeded";
    } catch (const AmqpException& e) {
        EXPECT_EQ(e.error().role, AmqpErrorRole::ConnectionFailed);
    }
    // One failed start counts as both an error and a disconnect.
    EXPECT_EQ(health()->rabbitErrors, 1);
    EXPECT_EQ(health()->rabbitDisconnects, 1);
    // The shared in-flight start is cleared, so the next startListen makes a new connection.
    EXPECT_FALSE(rabbit()->startInFlight.has_value());
}

TEST_F(RabbitStartTest, NoOutcomeWithin45sTimesOut) {
    auto start = rabbit()->startListen(config());
    processEvents();
    auto client = clients.last();
    // declareReply is emplaced before the channel opens, so declare waits and the start stays
    // pending until the clock reaches the limit.
    client->declareReply.emplace();
    client->channelReply.complete(1);
    // The limit counts from the startListen call, so the start is still pending at 44999 ms.
    clock.advance(44999ms);
    EXPECT_TRUE(rabbit()->startInFlight.has_value());
    clock.advance(1ms);
    try {
        awaitTask(std::move(start));
        FAIL() << "the start succeeded";
    } catch (const TimeoutError& e) {
        EXPECT_STREQ(e.what(), "Rabbit startListen: таймаут подключения к AMQP");
        EXPECT_EQ(e.limit(), 45000ms);
    }
    // The late broker answer still leads to a consumer, although the start has failed.
    client->declareReply->complete();
    processEvents();
    EXPECT_EQ(client->consumedQueues.size(), 1u);
}

// The limit counts from the start, the connection attempts included: a broker that never answers
// cannot hold the start, nor the starts waiting behind it.
TEST_F(RabbitStartTest, ConnectionThatNeverOpensTimesOutAt45sFromTheStart) {
    auto start = rabbit()->startListen(config());
    processEvents();
    clock.advance(44999ms);
    EXPECT_TRUE(rabbit()->startInFlight.has_value());
    clock.advance(1ms);
    EXPECT_THROW(awaitTask(std::move(start)), TimeoutError);
    EXPECT_FALSE(rabbit()->startInFlight.has_value());

    auto next = rabbit()->startListen(config());
    processEvents();
    ASSERT_EQ(clients.made.size(), 2u);
    // The timed-out start's client was closed once, and the next start made a fresh client.
    EXPECT_EQ(clients.made[0]->closes, 1);
    clients.last()->channelReply.complete(1);
    clock.advance(2000ms);
    awaitTask(std::move(next));
    EXPECT_TRUE(rabbit()->hasActiveConsumer());
}

// A stop while the connection opens (the first step of a full reconnect) ends the start with the
// closed connection's error; the next start is not held behind it.
TEST_F(RabbitStartTest, StopWhileOpeningEndsTheStart) {
    auto start = rabbit()->startListen(config());
    processEvents();
    // stopListen closes the client, and the fake fails the pending channel reply through a queued
    // call. processEvents is needed before the start sees that error.
    awaitTask(rabbit()->stopListen(false));
    processEvents();
    try {
        awaitTask(std::move(start), 1000);
        FAIL() << "the start succeeded";
    } catch (const AmqpException& e) {
        EXPECT_EQ(e.error().text, QStringLiteral("the connection is closed"));
    }
    EXPECT_FALSE(rabbit()->startInFlight.has_value());
    EXPECT_EQ(health()->rabbitErrors, 0);  // an error of a closed session is not the listener's

    auto next = rabbit()->startListen(config());
    processEvents();
    ASSERT_EQ(clients.made.size(), 2u);
    clients.last()->channelReply.complete(1);
    clock.advance(2000ms);
    awaitTask(std::move(next));
    EXPECT_TRUE(rabbit()->isConnected);
}

// A start whose limit passes during the pause after connecting must not declare on the client of the
// start that followed it.
TEST_F(RabbitStartTest, StartReplacedDuringThePauseLeavesTheNewClientAlone) {
    auto first = rabbit()->startListen(config());
    processEvents();
    clock.advance(44500ms);
    clients.last()->channelReply.complete(1);  // the pause runs until 46.5 s
    clock.advance(500ms);
    // The 45 s limit falls inside that pause.
    EXPECT_THROW(awaitTask(std::move(first)), TimeoutError);

    auto next = rabbit()->startListen(config());
    processEvents();
    ASSERT_EQ(clients.made.size(), 2u);
    auto client = clients.last();
    // The clock is now at 46.5 s, where the old start's pause ends. The new client has no channel
    // yet and must see no declare from the old start.
    clock.advance(1500ms);  // the first start's pause is over
    EXPECT_TRUE(client->declaredQueues.empty());

    client->channelReply.complete(1);
    clock.advance(2000ms);
    awaitTask(std::move(next));
    EXPECT_EQ(client->declaredQueues.size(), 1u);
    EXPECT_TRUE(rabbit()->hasActiveConsumer());
}

class RabbitReconnectRequestTest : public RabbitStartTest {
protected:
    // Every step of the replaced manager succeeds at once, and stopListen only counts. runs
    // therefore equals the number of reconnects the listener requested.
    void SetUp() override {
        RabbitStartTest::SetUp();
        ServiceReconnectManager::Steps steps;
        steps.isPaired = [] { return true; };
        steps.stopListen = [this]() -> Task<void> {
            ++runs;
            co_return;
        };
        steps.sendConnect = []() -> Task<void> { co_return; };
        steps.subscribe = [](QString) -> Task<void> { co_return; };
        steps.setReconnectInProgress = [](bool) {};
        steps.isListening = [] { return true; };
        di.registerSingleton<ServiceReconnectManager>(std::make_shared<ServiceReconnectManager>(steps));
    }
    // Runs one start to success: open the channel, pass the 2 s pause, await the start. It returns
    // that start's client.
    std::shared_ptr<FakeRabbitClient> listen() {
        auto start = rabbit()->startListen(config());
        processEvents();
        auto client = clients.last();
        client->channelReply.complete(1);
        clock.advance(2000ms);
        awaitTask(std::move(start));
        return client;
    }
    int runs = 0;
};

TEST_F(RabbitReconnectRequestTest, ConsumerEndRequestsOneDebouncedReconnect) {
    auto client = listen();
    // A consumer end marks the listener disconnected. The reconnect request is debounced for 2 s
    // and runs once.
    client->handlers.onEnd(QStringLiteral("queue deleted"));
    EXPECT_FALSE(rabbit()->isConnected);
    clock.advance(2000ms);
    EXPECT_EQ(runs, 1);
}

TEST_F(RabbitReconnectRequestTest, EndAfterANewerStartRequestsNothing) {
    auto old = listen();
    auto newer = listen();
    // The old client's end and error belong to a replaced session, so neither asks for a reconnect
    // even after 10 s.
    old->handlers.onEnd(QStringLiteral("late"));
    old->handlers.onError(AmqpError{AmqpErrorRole::ConnectionError, 320, "gone"});
    clock.advance(10000ms);
    EXPECT_EQ(runs, 0);
    // While a reconnect runs the listener asks for nothing.
    rabbit()->reconnectInProgress = true;
    newer->handlers.onEnd(QStringLiteral("stop step"));
    clock.advance(10000ms);
    EXPECT_EQ(runs, 0);
}

TEST_F(RabbitReconnectRequestTest, MissingQueueFailsTheStartAndRequestsAReconnect) {
    auto start = rabbit()->startListen(config());
    processEvents();
    // A 404 from the passive declare fails the start. The error is logged with the queue name, and
    // a reconnect runs after the 2 s debounce.
    clients.last()->declareError = AmqpError{AmqpErrorRole::ChannelError, 404, "NOT_FOUND - no queue"};
    clients.last()->channelReply.complete(1);
    clock.advance(2000ms);
    EXPECT_THROW(awaitTask(std::move(start)), AmqpException);
    EXPECT_TRUE(logged(QStringLiteral("Ошибка declare/consume очереди queue[own-1-lumeno-app]")));
    clock.advance(2000ms);
    EXPECT_EQ(runs, 1);
}

}  // namespace
