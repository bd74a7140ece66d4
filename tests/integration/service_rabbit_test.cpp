/*
 * Runs the listener with the real client against a live test broker, using the shared fixture.
 * Each test starts consuming the display's own queue, then publishes messages or causes a broker
 * fault: a deleted queue, a stopped app, a closed connection or a frozen broker. It then polls the
 * listener's flags, the context service and the logged lines until the listener recovers. The
 * counts are checked against log text and health counters. Publishing only after the broker lists
 * the consumer means a message is not left waiting in the queue before anything reads it.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <iostream>

#include "await.h"
#include "service_rabbit_fixture.h"

namespace {

// AddGlobalTestEnvironment takes ownership of the environment; the pointer is kept only so the
// registration runs during static initialization, before the tests start.
[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

TEST_F(ServiceRabbitTest, PublishedContextReachesTheContextServiceWithOneEvent) {
    listen();
    ASSERT_TRUE(broker().publish(queue, contextMessage("Здравствуйте")));
    ASSERT_TRUE(waitUntil([this] { return events > 0; }, kEventWaitMs));
    EXPECT_EQ(greeting(), QStringLiteral("Здравствуйте"));
    // A predicate that never holds makes waitUntil just pump events for 200 ms, so a second event
    // or delivery would have time to show up before the count is checked.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(di.get<ServiceConnectionHealth>()->rabbitMessages, 1);
    // The broker password must not appear in any cached log line; loggedCount scans every line of
    // every entry.
    EXPECT_EQ(loggedCount(broker().password()), 0);
}

TEST_F(ServiceRabbitTest, MissingQueueFailsTheStartAndRequestsAReconnect) {
    // The queue was never declared in this test, so the start fails and asks the reconnect manager
    // for a full reconnect.
    EXPECT_THROW(awaitTask(di.get<ServiceRabbit>()->startListen(config())), std::exception);
    EXPECT_EQ(loggedCount(QStringLiteral(
                  "ServiceReconnectManager[rabbit_queue_setup_error]: запрос полного реконнекта")),
              1);
    // Drops the requested reconnect so that it does not run while TearDown deletes the queue and
    // resets the container.
    di.get<ServiceReconnectManager>()->cancelPending();
}

TEST_F(ServiceRabbitTest, DeletedQueueLeadsToOneDebouncedFullReconnect) {
    listen();
    ASSERT_TRUE(broker().deleteQueue(queue));
    ASSERT_TRUE(
        waitUntil([] { return loggedCount(QStringLiteral("Rabbit consumer завершен")) > 0; }, kEventWaitMs));
    ASSERT_TRUE(broker().declareQueue(queue));  // the point of sale brings the queue back
    ASSERT_TRUE(
        waitUntil([] { return loggedCount(QStringLiteral("полный реконнект успешен")) > 0; }, kEventWaitMs));
    EXPECT_TRUE(consuming());
    // Exactly one full reconnect start: the end of the consumer leads to a single debounced run.
    EXPECT_EQ(loggedCount(QStringLiteral("старт полного реконнекта")), 1);

    ASSERT_TRUE(broker().publish(queue, contextMessage("Снова")));
    ASSERT_TRUE(waitUntil([this] { return greeting() == QStringLiteral("Снова"); }, kEventWaitMs));
}

TEST_F(ServiceRabbitTest, BrokerStopAndRestartEndsInAConsumerAgain) {
    listen();
    ASSERT_TRUE(broker().stopApp());
    ASSERT_TRUE(waitUntil([] { return !di.get<ServiceRabbit>()->isConnected; }, kEventWaitMs));
    ASSERT_TRUE(broker().startApp());
    // Both conditions are needed, because the publish that follows needs a consumer registered on
    // the broker, not only an open connection.
    ASSERT_TRUE(
        waitUntil([this] { return di.get<ServiceRabbit>()->isConnected && consuming(); }, kEventWaitMs));
    ASSERT_TRUE(broker().publish(queue, contextMessage("После перезапуска")));
    ASSERT_TRUE(
        waitUntil([this] { return greeting() == QStringLiteral("После перезапуска"); }, kEventWaitMs));
}

TEST_F(ServiceRabbitTest, BrokerSeesOneConnectionNamedWithEightRandomCharactersAndTheComponentKey) {
    listen();
    const auto named = displayConnections();
    ASSERT_EQ(named.size(), 1);
    // Eight random characters, an underscore and the ten characters of the component key: 19 in
    // all, the same form displayConnections matches.
    EXPECT_EQ(named[0].clientName.size(), 8 + 1 + 10) << named[0].clientName.toStdString();
    // The only consumer tag is the queue name itself, which is what consuming() looks for.
    EXPECT_EQ(broker().consumerTags(queue), QStringList{queue});
}

// One of each reason to drop a message, then a good one: the drops are counted by reason, nothing of them
// reaches the context, and the good one is applied with one event.
TEST_F(ServiceRabbitTest, ContextsAreAppliedOrIgnoredForTheRightReasons) {
    listen();
    // Each broken variant starts from a valid context message and changes or removes a single
    // field.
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

    // The good message is published last to the one consumer of the queue, so once a greeting is
    // set the dropped messages have already been handled.
    ASSERT_TRUE(waitUntil([this] { return greeting().has_value(); }, kEventWaitMs));
    EXPECT_EQ(greeting(), QStringLiteral("Свой"));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(events, 1);
    auto health = di.get<ServiceConnectionHealth>();
    // Six received: the five dropped messages plus the good one.
    EXPECT_EQ(health->rabbitMessages, 6);
    // The invalid JSON text and the message without a payload fail to decode. The other three are
    // counted by reason: the foreign payload terminal, the other display, and the other method.
    EXPECT_EQ(health->rabbitDecodeErrors, 2);
    EXPECT_EQ(health->contextUpdates, 1);
    EXPECT_EQ(health->ignoredByReason.format(),
              "несовпадение_payload_terminal:1,"
              "несовпадение_terminal_или_component:1,"
              "неподдерживаемый_метод:1");
    EXPECT_EQ(loggedCount(QStringLiteral("Failed decode payload")), 2);
    // The substring matches both the start and the success lines of a full reconnect, so no
    // dropped message may have caused either.
    EXPECT_EQ(loggedCount(QStringLiteral("полного реконнекта")), 0);
    EXPECT_TRUE(consuming());
}

TEST_F(ServiceRabbitTest, BrokerClosingTheConnectionEndsInANewConsumerThroughTheFullReconnect) {
    listen();
    const auto before = displayConnections();
    ASSERT_EQ(before.size(), 1);
    ASSERT_TRUE(broker().closeConnection(before[0].pid, QStringLiteral("closed by the test")));

    ASSERT_TRUE(
        waitUntil([] { return loggedCount(QStringLiteral("полный реконнект успешен")) > 0; }, kEventWaitMs));
    EXPECT_EQ(loggedCount(
                  QStringLiteral("ServiceReconnectManager[rabbit_consumer_error]: старт полного реконнекта")),
              1);
    EXPECT_TRUE(consuming());
    const auto after = displayConnections();
    ASSERT_EQ(after.size(), 1);
    EXPECT_NE(after[0].pid, before[0].pid);
    EXPECT_NE(after[0].clientName, before[0].clientName);  // each connection draws a new name

    ASSERT_TRUE(broker().publish(queue, contextMessage("После закрытия")));
    ASSERT_TRUE(waitUntil([this] { return greeting() == QStringLiteral("После закрытия"); }, kEventWaitMs));
    // Two connects: the first listen and the one made by the connect step of the reconnect.
    EXPECT_EQ(di.get<ServiceConnectionHealth>()->rabbitConnects, 2);
}

TEST_F(ServiceRabbitTest, FrozenBrokerIsDetectedByTheHeartbeatAndConsumedAgainAfterThaw) {
    listen();
    // The guard thaws the broker even when an assertion returns early, so later tests find it
    // answering.
    struct Thaw {
        ~Thaw() { broker().thaw(); }
    } thawAtTheEnd;
    broker().freeze();
    QElapsedTimer clock;
    clock.start();
    // Nothing may ask the frozen broker anything here: rabbitmqctl would hang with it.
    const bool detected = waitUntil([] { return !di.get<ServiceRabbit>()->isConnected; }, kEventWaitMs);
    const qint64 detectedMs = clock.elapsed();
    // Thawed before the assertion so that the recovery checked below can start as soon as
    // detection is known.
    broker().thaw();
    ASSERT_TRUE(detected);
    // The detection time is only printed for reading; no bound is asserted on it.
    std::cout << "[ figure   ] frozen broker detected after " << detectedMs << " ms" << std::endl;
    EXPECT_GE(loggedCount(QStringLiteral("HeartbeatFailure")), 1);

    ASSERT_TRUE(
        waitUntil([] { return loggedCount(QStringLiteral("полный реконнект успешен")) > 0; }, kEventWaitMs));
    // The heartbeat failure alone asks for nothing; the consumer's failed stream does.
    EXPECT_EQ(loggedCount(
                  QStringLiteral("ServiceReconnectManager[rabbit_consumer_error]: старт полного реконнекта")),
              1);
    EXPECT_TRUE(consuming());
    ASSERT_TRUE(broker().publish(queue, contextMessage("После заморозки")));
    ASSERT_TRUE(waitUntil([this] { return greeting() == QStringLiteral("После заморозки"); }, kEventWaitMs));
}

}  // namespace
