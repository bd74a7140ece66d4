/*
 * Runs AmqpConnection against a real broker that the global test environment provides, and checks
 * what each callback reports. Each test points the settings at that broker and records the
 * stream-wide callbacks in a Recorder and each request's result in an Outcome. It then queues
 * open, passive declare and consume back to back and spins the Qt event loop until the expected
 * callback has fired. To cause failures, the broker helper publishes, deletes queues, closes
 * connections, stops and starts its app, and freezes. The checks cover error roles, reply codes,
 * connection state, the thread callbacks run on, and silence after close.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <iostream>
#include <memory>

#include "await.h"
#include "platform/amqp/amqp_connection.h"
#include "rabbit_broker.h"

namespace {

// gtest sets up a registered global environment before any test runs, so broker() below is ready
// for every test in this file.
[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

// Each test shares the one broker owned by the environment, so queue and connection names must not
// clash between tests.
RabbitBroker& broker() {
    return RabbitBrokerEnvironment::broker();
}

// Eight random characters from the alphabet plus a fixed suffix, for example
// "aB3xQ9kZ_lumeno-app", which is the exact shape the name test matches. The random part lets
// connectionsNamed find only the calling test's connection.
QString randomName() {
    static const QString alphabet =
        QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz1234567890");
    QString name;
    for (int i = 0; i < 8; ++i) name += alphabet[QRandomGenerator::global()->bounded(alphabet.size())];
    return name + QStringLiteral("_lumeno-app");
}

// Only the address, credentials and name come from the broker. Attempts, delays and heartbeat keep
// the AmqpSettings defaults, and the wrong-password test relies on those defaults giving five
// attempts.
AmqpSettings settingsFor(const QString& connectionName) {
    AmqpSettings settings;
    settings.host = broker().host();
    settings.port = broker().port();
    settings.virtualHost = broker().vhost();
    settings.user = broker().user();
    settings.password = broker().password();
    settings.connectionName = connectionName;
    return settings;
}

// Everything one connection reported, in order, and whether it all came on the UI thread.
struct Recorder {
    // Bodies in arrival order, compared whole with the published list, so a reorder, a truncation
    // or an extra message all fail.
    QList<QByteArray> messages;
    // Reasons passed to the consumer-ended handler; an ended consumer is reported here and not as
    // a stream error.
    QStringList ends;
    // Errors given to the consumer's own error handler, as opposed to listenerErrors from the
    // connection-wide listener; a lost connection is expected in both.
    QList<AmqpError> streamErrors;
    QList<AmqpError> listenerErrors;
    // Counts every callback of any kind, so tests can assert that nothing at all was reported, or
    // compare it with a snapshot taken at close.
    int events = 0;
    // Sticky: once any callback has run on a thread other than the application's, it stays true.
    bool offThread = false;

    void note() {
        ++events;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) offThread = true;
    }
    // The lambdas follow the order of AmqpConsumerHandlers: message, consumer end, error. Each
    // captures this, so the Recorder must outlive the connection; the tests declare it before the
    // connection so it is destroyed after it.
    AmqpConsumerHandlers handlers() {
        return {[this](const QByteArray& body) {
                    note();
                    messages.append(body);
                },
                [this](const QString& reason) {
                    note();
                    ends.append(reason);
                },
                [this](const AmqpError& error) {
                    note();
                    streamErrors.append(error);
                }};
    }
    AmqpConnection::ErrorCallback listener() {
        return [this](const AmqpError& error) {
            note();
            listenerErrors.append(error);
        };
    }
};

// Outcome of one request: none yet, done, or failed.
struct Outcome {
    // A request counts as finished once either field is set; the close test also checks that done
    // stays false once an error has been given.
    bool done = false;
    std::optional<AmqpError> error;
    bool finished() const { return done || error.has_value(); }
    // Captures this, so the Outcome must still exist when the connection calls back.
    AmqpConnection::DoneCallback onDone() {
        return [this] { done = true; };
    }
    AmqpConnection::ErrorCallback onFailed() {
        return [this](const AmqpError& e) { error = e; };
    }
};

// QTest::qWaitFor keeps processing events while it polls, which lets queued callbacks run on this
// thread. It returns false on timeout, so an ASSERT fails instead of the test hanging.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kEventWaitMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

class AmqpClientTest : public testing::Test {
protected:
    // Opens, declares the queue passively and consumes it with the queue name as consumer tag.
    std::unique_ptr<AmqpConnection> consumer(const QString& queue, Recorder& recorder,
                                             const QString& connectionName = randomName()) {
        // The three requests are queued without waiting in between. The connection runs them in
        // order, so declare waits for open and consume waits for declare.
        auto connection = std::make_unique<AmqpConnection>(settingsFor(connectionName));
        connection->setErrorListener(recorder.listener());
        Outcome opened, declared, consuming;
        connection->open(opened.onDone(), opened.onFailed());
        connection->declareQueuePassive(queue, declared.onDone(), declared.onFailed());
        connection->consume(queue, queue, recorder.handlers(), consuming.onDone(), consuming.onFailed());
        // Only consume is waited for, since it finishes last; the next check then requires all
        // three to have succeeded.
        EXPECT_TRUE(waitUntil([&] { return consuming.finished(); }));
        EXPECT_TRUE(opened.done && declared.done && consuming.done)
            << (consuming.error ? consuming.error->toString().toStdString() : std::string());
        return connection;
    }

    // The static counter gives every call in the process a fresh name; the first call gives
    // "own-terminal-1-lumeno-app". The broker helper declares the queue so the passive declare
    // finds it.
    QString newQueue() {
        static int count = 0;
        const QString queue = QStringLiteral("own-terminal-%1-lumeno-app").arg(++count);
        EXPECT_TRUE(broker().declareQueue(queue));
        return queue;
    }
};

TEST_F(AmqpClientTest, ConsumesPublishedMessagesInOrderWithExactBodies) {
    const QString queue = newQueue();
    Recorder recorder;
    auto connection = consumer(queue, recorder);

    // 35 KiB of random bytes, to check that a body much larger than the others arrives intact.
    QByteArray large(35 * 1024, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
    // The explicit length 14 keeps the embedded NUL and the invalid UTF-8 bytes. The list also
    // covers multibyte UTF-8 and an empty body.
    const QList<QByteArray> bodies{
        QByteArray("{\"method\":\"create_task\"}"),
        QByteArray("zero\0inside\xff\xfe", 14),
        QStringLiteral("Применяем контекст").toUtf8(),
        large,
        QByteArray(),
        QByteArray("last"),
    };
    for (const QByteArray& body : bodies) ASSERT_TRUE(broker().publish(queue, body));

    // The wait uses >=, so any extra deliveries still fail the comparison below rather than the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return recorder.messages.size() >= bodies.size(); }));
    EXPECT_EQ(recorder.messages, bodies);
    EXPECT_TRUE(recorder.streamErrors.isEmpty());
    EXPECT_TRUE(recorder.listenerErrors.isEmpty());
    EXPECT_FALSE(recorder.offThread);
    EXPECT_EQ(connection->state(), AmqpConnection::State::Open);
}

TEST_F(AmqpClientTest, BrokerSeesTheConnectionNameAndTheQueueAsConsumerTag) {
    const QString queue = newQueue();
    const QString name = randomName();
    Recorder recorder;
    auto connection = consumer(queue, recorder, name);

    const auto named = broker().connectionsNamed(name);
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{8}_lumeno-app$"))
                    .match(named[0].clientName)
                    .hasMatch());
    // The consumer tag is the queue name, because consumer() passes the queue for both.
    EXPECT_EQ(broker().consumerTags(queue), QStringList{queue});

    connection->close();
    EXPECT_TRUE(waitUntil([&] { return broker().connectionsNamed(name).isEmpty(); }));
    // A close asked for by the caller reports nothing to any handler or listener.
    EXPECT_EQ(recorder.events, 0);
}

TEST_F(AmqpClientTest, MissingQueueFailsThePassiveDeclareWithChannelError) {
    Recorder recorder;
    AmqpConnection connection(settingsFor(randomName()));
    connection.setErrorListener(recorder.listener());
    Outcome opened, declared, consuming;
    connection.open(opened.onDone(), opened.onFailed());
    connection.declareQueuePassive(QStringLiteral("no-such-queue"), declared.onDone(), declared.onFailed());
    connection.consume(QStringLiteral("no-such-queue"), QStringLiteral("no-such-queue"), recorder.handlers(),
                       consuming.onDone(), consuming.onFailed());
    ASSERT_TRUE(waitUntil([&] { return consuming.finished(); }));

    EXPECT_TRUE(opened.done);
    ASSERT_TRUE(declared.error);
    // A passive declare of a missing queue is refused with reply code 404, closing only the
    // channel.
    EXPECT_EQ(declared.error->role, AmqpErrorRole::ChannelError);
    EXPECT_EQ(declared.error->replyCode, 404);
    EXPECT_TRUE(declared.error->text.contains(QStringLiteral("no-such-queue")));
    // The channel is closed after it: what waited behind fails the same way, the connection stays.
    ASSERT_TRUE(consuming.error);
    EXPECT_EQ(consuming.error->role, AmqpErrorRole::ChannelError);
    // A channel error stays with the requests; the connection stays Open and the listener is not
    // called.
    EXPECT_EQ(connection.state(), AmqpConnection::State::Open);
    EXPECT_TRUE(recorder.listenerErrors.isEmpty());
}

TEST_F(AmqpClientTest, WrongPasswordFailsWithConnectionFailedAfterEveryAttempt) {
    AmqpSettings settings = settingsFor(randomName());
    settings.password = QStringLiteral("wrong-secret-value");
    Recorder recorder;
    AmqpConnection connection(settings);
    connection.setErrorListener(recorder.listener());
    Outcome opened, declared;
    QElapsedTimer clock;
    clock.start();
    connection.open(opened.onDone(), opened.onFailed());
    connection.declareQueuePassive(QStringLiteral("any"), declared.onDone(), declared.onFailed());
    // Waiting on declare covers open as well, since declare fails only after open has used up its
    // attempts.
    ASSERT_TRUE(waitUntil([&] { return declared.finished(); }, kEventWaitMs));
    const qint64 elapsed = clock.elapsed();

    ASSERT_TRUE(opened.error);
    EXPECT_EQ(opened.error->role, AmqpErrorRole::ConnectionFailed);
    EXPECT_TRUE(opened.error->text.contains(QStringLiteral("after 5 attempts")))
        << opened.error->text.toStdString();
    EXPECT_TRUE(opened.error->text.contains(QStringLiteral("ACCESS_REFUSED")))
        << opened.error->text.toStdString();
    // The error text must never carry the password, even though the broker refused it.
    EXPECT_FALSE(opened.error->toString().contains(settings.password));
    // Four pauses of 1.5 s lie between the five attempts.
    EXPECT_GE(elapsed, 4 * 1500);
    ASSERT_TRUE(declared.error);
    EXPECT_EQ(declared.error->role, AmqpErrorRole::ConnectionFailed);
    EXPECT_EQ(connection.state(), AmqpConnection::State::Lost);
    // A failure to open goes only to the open request and the requests behind it, never to the
    // listener.
    EXPECT_TRUE(recorder.listenerErrors.isEmpty());
}

TEST_F(AmqpClientTest, NothingListeningFailsWithConnectionFailed) {
    AmqpSettings settings = settingsFor(randomName());
    // Two attempts 100 ms apart keep this test short, and the error text reports that count.
    settings.port = 1;  // privileged and unused here: refused at once
    settings.connectionAttempts = 2;
    settings.attemptDelay = std::chrono::milliseconds(100);
    AmqpConnection connection(settings);
    Outcome opened;
    connection.open(opened.onDone(), opened.onFailed());
    ASSERT_TRUE(waitUntil([&] { return opened.finished(); }));
    ASSERT_TRUE(opened.error);
    EXPECT_EQ(opened.error->role, AmqpErrorRole::ConnectionFailed);
    EXPECT_TRUE(opened.error->text.contains(QStringLiteral("after 2 attempts")))
        << opened.error->text.toStdString();
}

// With a 1 s heartbeat the broker drops a silent peer after about 2 s: the connection must keep
// beating both before it consumes and while a consumer waits for messages.
TEST_F(AmqpClientTest, QuietConnectionKeepsHeartbeating) {
    const QString queue = newQueue();
    AmqpSettings settings = settingsFor(randomName());
    settings.heartbeatSeconds = 1;
    Recorder recorder;
    AmqpConnection connection(settings);
    connection.setErrorListener(recorder.listener());
    Outcome opened;
    connection.open(opened.onDone(), opened.onFailed());
    ASSERT_TRUE(waitUntil([&] { return opened.finished(); }));
    ASSERT_TRUE(opened.done);

    // Idle for 3 s, past the roughly 2 s drop threshold, so the connection survives only if it
    // sends heartbeats while nothing is consumed.
    QTest::qWait(3000);
    Outcome declared, consuming;
    connection.declareQueuePassive(queue, declared.onDone(), declared.onFailed());
    connection.consume(queue, queue, recorder.handlers(), consuming.onDone(), consuming.onFailed());
    ASSERT_TRUE(waitUntil([&] { return consuming.finished(); }));
    EXPECT_TRUE(declared.done);
    EXPECT_TRUE(consuming.done);

    // A second idle spell, this time with a consumer waiting, before a message proves the
    // connection is still alive.
    QTest::qWait(3000);
    ASSERT_TRUE(broker().publish(queue, "still here"));
    ASSERT_TRUE(waitUntil([&] { return recorder.messages.size() == 1; }));
    EXPECT_TRUE(recorder.listenerErrors.isEmpty());
    EXPECT_TRUE(recorder.streamErrors.isEmpty());
}

TEST_F(AmqpClientTest, DeletingTheQueueEndsTheConsumer) {
    const QString queue = newQueue();
    Recorder recorder;
    auto connection = consumer(queue, recorder);
    ASSERT_TRUE(broker().publish(queue, "before"));
    ASSERT_TRUE(waitUntil([&] { return recorder.messages.size() == 1; }));

    // Deleting the queue ends the consumer with a reason that names the queue, as an end and not
    // as an error; the connection stays Open.
    ASSERT_TRUE(broker().deleteQueue(queue));
    ASSERT_TRUE(waitUntil([&] { return !recorder.ends.isEmpty(); }));
    EXPECT_EQ(recorder.ends.size(), 1);
    EXPECT_TRUE(recorder.ends[0].contains(queue));
    EXPECT_TRUE(recorder.streamErrors.isEmpty());
    EXPECT_TRUE(recorder.listenerErrors.isEmpty());
    EXPECT_EQ(connection->state(), AmqpConnection::State::Open);

    // The channel is still usable: the queue declared again can be consumed again.
    ASSERT_TRUE(broker().declareQueue(queue));
    Outcome consuming;
    Recorder second;
    // The same tag on the same connection is accepted again after the first consumer ended.
    connection->consume(queue, queue, second.handlers(), consuming.onDone(), consuming.onFailed());
    ASSERT_TRUE(waitUntil([&] { return consuming.finished(); }));
    EXPECT_TRUE(consuming.done);
    ASSERT_TRUE(broker().publish(queue, "after"));
    ASSERT_TRUE(waitUntil([&] { return second.messages.size() == 1; }));
    EXPECT_EQ(second.messages[0], QByteArray("after"));
}

TEST_F(AmqpClientTest, BrokerClosingTheConnectionIsAConnectionError) {
    const QString queue = newQueue();
    const QString name = randomName();
    Recorder recorder;
    auto connection = consumer(queue, recorder, name);
    const auto named = broker().connectionsNamed(name);
    ASSERT_EQ(named.size(), 1);

    // The broker closes the connection by process id with a given reason, which must reach the
    // listener text along with reply code 320.
    ASSERT_TRUE(broker().closeConnection(named[0].pid, QStringLiteral("closed by the test")));
    ASSERT_TRUE(waitUntil([&] { return !recorder.streamErrors.isEmpty(); }));

    ASSERT_EQ(recorder.listenerErrors.size(), 1);
    EXPECT_EQ(recorder.listenerErrors[0].role, AmqpErrorRole::ConnectionError);
    EXPECT_EQ(recorder.listenerErrors[0].replyCode, 320);
    EXPECT_TRUE(recorder.listenerErrors[0].text.contains(QStringLiteral("closed by the test")));
    ASSERT_EQ(recorder.streamErrors.size(), 1);
    EXPECT_EQ(recorder.streamErrors[0].role, AmqpErrorRole::ConnectionError);
    // A lost connection is reported as an error, never as a consumer end.
    EXPECT_TRUE(recorder.ends.isEmpty());
    EXPECT_EQ(connection->state(), AmqpConnection::State::Lost);

    // Once the connection is Lost, new requests fail at once with ConnectionError.
    Outcome declared;
    connection->declareQueuePassive(queue, declared.onDone(), declared.onFailed());
    ASSERT_TRUE(waitUntil([&] { return declared.finished(); }));
    ASSERT_TRUE(declared.error);
    EXPECT_EQ(declared.error->role, AmqpErrorRole::ConnectionError);
}

TEST_F(AmqpClientTest, BrokerRestartIsAConnectionErrorAndANewConnectionConsumesAgain) {
    const QString queue = newQueue();
    Recorder recorder;
    auto connection = consumer(queue, recorder);

    ASSERT_TRUE(broker().stopApp());
    ASSERT_TRUE(waitUntil([&] { return !recorder.streamErrors.isEmpty(); }));
    // Exactly one listener report, even though both the listener and the consumer hear of the
    // loss.
    ASSERT_EQ(recorder.listenerErrors.size(), 1);
    EXPECT_EQ(recorder.listenerErrors[0].role, AmqpErrorRole::ConnectionError);
    EXPECT_EQ(recorder.streamErrors[0].role, AmqpErrorRole::ConnectionError);
    ASSERT_TRUE(broker().startApp());

    Recorder again;
    // The lost connection is not reused; a new one built through consumer() must consume the same
    // queue after the restart.
    auto reconnected = consumer(queue, again);
    ASSERT_TRUE(broker().publish(queue, "after restart"));
    ASSERT_TRUE(waitUntil([&] { return again.messages.size() == 1; }));
    EXPECT_EQ(again.messages[0], QByteArray("after restart"));
}

TEST_F(AmqpClientTest, CloseNeedsNoAnswerFromTheBrokerAndNothingArrivesAfterIt) {
    const QString queue = newQueue();
    const QString name = randomName();
    Recorder recorder;
    auto connection = consumer(queue, recorder, name);
    // Twenty messages, so more deliveries may still be on their way when close() is called.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(broker().publish(queue, QByteArray::number(i)));
    ASSERT_TRUE(waitUntil([&] { return !recorder.messages.isEmpty(); }));

    // A frozen broker answers nothing: close() must end the connection on this side without it.
    broker().freeze();
    connection->close();
    // close() reaches Closed synchronously, with no reply from the frozen broker.
    EXPECT_EQ(connection->state(), AmqpConnection::State::Closed);
    Outcome late;
    connection->declareQueuePassive(queue, late.onDone(), late.onFailed());
    ASSERT_TRUE(waitUntil([&] { return late.finished(); }));
    ASSERT_TRUE(late.error.has_value());
    // A request made after close fails with role Other, and only one of its two callbacks fires.
    EXPECT_EQ(late.error->role, AmqpErrorRole::Other);
    EXPECT_FALSE(late.done);
    // Snapshot taken before destroying the connection and thawing the broker, so deliveries the
    // broker still held would show up as extra events.
    const int eventsAtClose = recorder.events;
    connection.reset();
    QTest::qWait(300);
    broker().thaw();
    QTest::qWait(300);
    EXPECT_EQ(recorder.events, eventsAtClose);
    // Once this side has closed, the broker should eventually stop listing the connection.
    EXPECT_TRUE(waitUntil([&] { return broker().connectionsNamed(name).isEmpty(); }, kEventWaitMs));
}

TEST_F(AmqpClientTest, FrozenBrokerIsReportedAsHeartbeatFailure) {
    const QString queue = newQueue();
    Recorder recorder;
    auto connection = consumer(queue, recorder);

    broker().freeze();
    QElapsedTimer clock;
    clock.start();
    // Measures how long heartbeat failure takes to detect once the broker stops answering; the
    // figure is printed and recorded, not bounded.
    const bool reported = waitUntil([&] { return !recorder.listenerErrors.isEmpty(); }, kEventWaitMs);
    const qint64 detectedMs = clock.elapsed();
    broker().thaw();
    ASSERT_TRUE(reported);
    std::cout << "[ figure   ] heartbeat failure reported " << detectedMs << " ms after the broker froze"
              << std::endl;
    // RecordProperty adds the figure to gtest's XML report.
    RecordProperty("heartbeat_failure_ms", static_cast<int>(detectedMs));

    EXPECT_EQ(recorder.listenerErrors[0].role, AmqpErrorRole::HeartbeatFailure);
    // The listener hears of the failure first; the consumer's error handler may come later, so it
    // is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return !recorder.streamErrors.isEmpty(); }));
    EXPECT_EQ(recorder.streamErrors[0].role, AmqpErrorRole::HeartbeatFailure);
    EXPECT_EQ(connection->state(), AmqpConnection::State::Lost);
}

// Nobody may wait forever on a closed connection: what was still waiting when it closed, and what is
// asked of it afterwards, fails with "closed", on the UI thread after close() has returned.
TEST_F(AmqpClientTest, CloseWhileOpeningFailsEveryWaitingRequest) {
    const QString queue = newQueue();
    Recorder recorder;
    auto connection = std::make_unique<AmqpConnection>(settingsFor(randomName()));
    connection->setErrorListener(recorder.listener());
    Outcome opened, declared, consuming, late;
    {
        // The destructor thaws the broker even when an assertion in this block returns early, so
        // later tests do not find it frozen.
        struct Thaw {
            ~Thaw() { broker().thaw(); }
        } thawAtTheEnd;
        broker().freeze();  // the handshake cannot end
        connection->open(opened.onDone(), opened.onFailed());
        connection->declareQueuePassive(queue, declared.onDone(), declared.onFailed());
        connection->consume(queue, queue, recorder.handlers(), consuming.onDone(), consuming.onFailed());
        // Gives the connection time to start its handshake against the frozen broker before
        // close() cuts in.
        QTest::qWait(300);
        connection->close();
        // The failures are delivered later through the event loop, never from inside close().
        EXPECT_FALSE(opened.finished());  // not from inside close()
        connection->declareQueuePassive(queue, late.onDone(), late.onFailed());
        EXPECT_TRUE(waitUntil([&] { return late.finished(); }, kEventWaitMs));
    }
    // Requests queued before close and the one made after it all fail with the same role and text.
    for (const Outcome* outcome : {&opened, &declared, &consuming, &late}) {
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->role, AmqpErrorRole::Other);
        EXPECT_EQ(outcome->error->text, QStringLiteral("the connection is closed"));
    }
    // Neither the listener nor the consumer handlers hear of a close asked for by the caller.
    EXPECT_EQ(recorder.events, 0);
    EXPECT_EQ(connection->state(), AmqpConnection::State::Closed);
}

// Destroying a connection tells at once what still waits (the queued reports die with it).
TEST_F(AmqpClientTest, DestroyingAnOpeningConnectionFailsWhatWaits) {
    Outcome opened, declared;
    {
        struct Thaw {
            ~Thaw() { broker().thaw(); }
        } thawAtTheEnd;
        broker().freeze();
        auto connection = std::make_unique<AmqpConnection>(settingsFor(randomName()));
        connection->open(opened.onDone(), opened.onFailed());
        connection->declareQueuePassive(QStringLiteral("any"), declared.onDone(), declared.onFailed());
        connection->close();
        // Destroying the connection delivers the pending failures synchronously, without the event
        // loop, so the checks just below already see them.
        connection.reset();
        EXPECT_TRUE(opened.error && declared.error);
    }
    ASSERT_TRUE(opened.error);
    EXPECT_EQ(opened.error->text, QStringLiteral("the connection is closed"));
}

}  // namespace
