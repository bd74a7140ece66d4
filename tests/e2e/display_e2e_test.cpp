#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include "await.h"
#include "context_task.h"
#include "display_environment.h"
#include "display_home.h"
#include "peers/fake_back_end.h"
#include "rabbit_broker.h"
#include "test_paths.h"

namespace {

[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

RabbitBroker& broker() {
    return RabbitBrokerEnvironment::broker();
}

Json fixture(const char* name) {
    QFile file(fixturesPath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) return Json();
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.constBegin(), bytes.constEnd());
}

// Messages waiting in the queue (not yet delivered to a consumer).
int queueDepth(const QString& queue) {
    const auto output =
        broker().ctl({QStringLiteral("list_queues"), QStringLiteral("-p"), broker().vhost(),
                      QStringLiteral("--silent"), QStringLiteral("name"), QStringLiteral("messages")});
    if (!output) return -1;
    for (const QByteArray& line : output->split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 2 && QString::fromUtf8(fields[0]).trimmed() == queue)
            return fields[1].trimmed().toInt();
    }
    return -1;
}

const QRegularExpression displayConnectionName(QStringLiteral("^[A-Za-z0-9]{8}_lumeno-app$"));

QList<RabbitBroker::Connection> displayConnections() {
    QList<RabbitBroker::Connection> found;
    for (const auto& connection : broker().connections()) {
        if (displayConnectionName.match(connection.clientName).hasMatch()) found << connection;
    }
    return found;
}

// The real display, offscreen, in its own home: paired by its command line, pointed at the fake back end
// by its settings file, listening on the test broker with the credentials of the connect answer.
class DisplayE2E : public ::testing::Test, protected DisplayHome {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(prepare(broker()));
        backEnd.createdTaskStatus = 0;
    }
    void TearDown() override {
        if (display.state() != QProcess::NotRunning) {
            display.kill();
            display.waitForFinished(5000);
        }
        broker().deleteQueue(queue);
    }

    // Fatal failures inside are checked by the caller with ASSERT_NO_FATAL_FAILURE.
    void startDisplay() {
        const Json payload = pairingPayloadOfPos1();
        auto env = displayEnvironment(home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LUMENO_DISPLAY_SETTINGS", settingsPath);
        display.setProcessEnvironment(env);
        display.setProcessChannelMode(QProcess::MergedChannels);
        // The payload split at its blanks, over several arguments.
        QString text = QString::fromStdString(payload.dump());
        text.replace(QStringLiteral("\":"), QStringLiteral("\": "))
            .replace(QStringLiteral(",\""), QStringLiteral(", \""));
        const QStringList arguments = text.split(QLatin1Char(' '));
        ASSERT_GT(arguments.size(), 10);
        display.start(displayBinary(), arguments);
        ASSERT_TRUE(display.waitForStarted(10000));
    }

    QString diagnostics() {
        output += display.readAll();
        return backEnd.requestLines().join("\n") + "\n" + QString::fromUtf8(output.right(4000));
    }
    bool consuming() { return broker().consumerTags(queue).contains(queue); }
    bool running() const { return display.state() == QProcess::Running; }

    QByteArray contextMessage(Json context, const QDateTime& createdAt) const {
        return contextTaskMessage(ownId, std::move(context), createdAt);
    }

    QProcess display;
    QByteArray output;
};

// Start payload -> token, connect, the listener on the display's queue and the subscribe task; then the
// point of sale publishes contexts and malformed messages, and the display keeps its one consumer.
TEST_F(DisplayE2E, PairsListensAndSurvivesMalformedMessages) {
    ASSERT_NO_FATAL_FAILURE(startDisplay());

    // Creating the subscribe task comes after the listener is up.
    ASSERT_TRUE(spinUntil([&] { return !backEnd.requestsOf(FakeBackEnd::Route::createTask).isEmpty(); },
                          kEventWaitMs))
        << diagnostics().toStdString();
    ASSERT_TRUE(consuming()) << diagnostics().toStdString();

    const QStringList lines = backEnd.requestLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "POST /realms/master/protocol/openid-connect/token");
    EXPECT_EQ(lines[1], "PUT /api/v1/terminals/" + ownId + "/components/lumeno-app/connect");
    EXPECT_EQ(lines[2], "POST /api/v1/terminals/pos-1/components/ovra-plugin/tasks");
    // Polls of the task may follow; nothing else.
    for (int i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], "GET /api/v1/tasks/task-1");
    const auto connect = backEnd.requestsOf(FakeBackEnd::Route::connect).first();
    EXPECT_EQ(connect.header("Authorization"), "Bearer access-1");
    const auto task = backEnd.requestsOf(FakeBackEnd::Route::createTask).first().json();
    EXPECT_EQ(task["method"], "lumeno_subscribe");
    EXPECT_EQ(task["payload"]["component_key"], "lumeno-app");
    EXPECT_EQ(task["payload"]["terminal_id"], ownId.toStdString());

    const auto connections = displayConnections();
    ASSERT_EQ(connections.size(), 1) << "connections: " << broker().connections().size();
    EXPECT_EQ(broker().consumerTags(queue), QStringList{queue});

    Json context = fixture("context_small.json");
    ASSERT_TRUE(context.is_object());
    context["terminalId"] = "pos-1";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Json otherTerminal = context;
    otherTerminal["terminalId"] = "pos-2";
    Json wrongTypes = Json::parse(contextMessage(context, now).toStdString());
    wrongTypes["data"]["terminal_id"] = 7;
    Json missingPayload = Json::parse(contextMessage(context, now).toStdString());
    missingPayload["data"].erase("payload");
    Json addressedElsewhere = Json::parse(contextMessage(context, now).toStdString());
    addressedElsewhere["data"]["terminal_id"] = "someone-else";
    Json badDate = Json::parse(contextMessage(context, now).toStdString());
    badDate["data"]["created_at"] = "вчера";

    const QList<QByteArray> messages{
        contextMessage(context, now.addSecs(-2)),
        "not json at all {",
        "[1, 2, 3]",
        R"({"method": 5, "data": {}})",
        R"({"method": "create_task", "data": "text"})",
        QByteArray::fromStdString(wrongTypes.dump()),
        QByteArray::fromStdString(missingPayload.dump()),
        QByteArray::fromStdString(badDate.dump()),
        QByteArray::fromStdString(addressedElsewhere.dump()),
        contextMessage(otherTerminal, now),
        R"({"method": "delete_everything", "data": {"terminal_id": "x"}})",
        QByteArray(),
        contextMessage(context, now),
    };
    for (const QByteArray& message : messages) ASSERT_TRUE(broker().publish(queue, message));

    // Everything was delivered, the display still runs and still consumes on the same connection: no
    // message made it drop its consumer or ask for a reconnect.
    EXPECT_TRUE(spinUntil([&] { return queueDepth(queue) == 0; }, kEventWaitMs)) << queueDepth(queue);
    spinUntil([] { return false; }, 1500);
    EXPECT_TRUE(running()) << diagnostics().toStdString();
    EXPECT_EQ(broker().consumerTags(queue), QStringList{queue});
    const auto after = displayConnections();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].pid, connections[0].pid);
    EXPECT_EQ(after[0].clientName, connections[0].clientName);

    // The large context is accepted as well and the consumer goes on.
    Json large = fixture("context_large.json");
    ASSERT_TRUE(large.is_object());
    large["terminalId"] = "pos-1";
    ASSERT_TRUE(broker().publish(queue, contextMessage(large, QDateTime::currentDateTimeUtc())));
    EXPECT_TRUE(spinUntil([&] { return queueDepth(queue) == 0; }, kEventWaitMs));
    EXPECT_TRUE(running());
    EXPECT_EQ(displayConnections().size(), 1);
    EXPECT_TRUE(consuming());
    EXPECT_FALSE(diagnostics().contains(broker().password())) << "the broker password reached the output";
}

}  // namespace
