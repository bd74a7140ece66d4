#include <gtest/gtest.h>

#include "await.h"
#include "service_rabbit_fixture.h"

// Sequences of broker faults, each recovering by itself: faults during a full reconnect, a stop while
// the connection opens, unpairing during a run.
namespace {

[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

// The broker closes the connection while the reconnect after a deleted queue still runs: the listener
// asks for nothing meanwhile, so once the run ends it must ask again.
TEST_F(ServiceRabbitTest, QueueDeletedThenConnectionClosedEndsInAConsumerAgain) {
    reconnectHeldInSubscribe();
    // The connection the reconnect replaced closes on the client's worker thread: the broker may list
    // it a while longer.
    QList<RabbitBroker::Connection> connections;
    ASSERT_TRUE(waitUntil(
        [&connections] {
            connections = displayConnections();
            return connections.size() == 1;
        },
        kEventWaitMs))
        << connections.size();
    ASSERT_TRUE(broker().closeConnection(connections[0].pid));
    ASSERT_TRUE(waitUntil([] { return loggedCount(QStringLiteral("Ошибка потока Rabbit consumer")) > 0; },
                          kEventWaitMs));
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
    ASSERT_TRUE(
        waitUntil([] { return loggedCount(QStringLiteral("ошибка полного реконнекта")) > 0; }, kEventWaitMs));
    const int stops = loggedCount(QStringLiteral("Rabbit stopListen запрошен"));
    // Longer than the first retry's delay.
    waitUntil([] { return false; }, 2 * 1000 + 1500);
    EXPECT_EQ(loggedCount(QStringLiteral("старт полного реконнекта")), 1);
    EXPECT_EQ(loggedCount(QStringLiteral("Rabbit stopListen запрошен")), stops);
    EXPECT_TRUE(consuming());
    EXPECT_TRUE(di.get<ServiceRabbit>()->hasActiveConsumer());
}

}  // namespace
