#include <gtest/gtest.h>

#include <QStringList>

#include "app/di_setup.h"
#include "app/services/service_app_context.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_terminals.h"
#include "await.h"
#include "configs/config_product.h"
#include "peers/fake_back_end.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"
#include "views/home/screen_home_model.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;
using Route = FakeBackEnd::Route;

namespace {
const QString kPassword = QStringLiteral("Abc123def456ghi");
// Base64 of "kiosk-zarvin:Abc123def456ghi".
const QByteArray kAuthorization = "Basic a2lvc2stemFydmluOkFiYzEyM2RlZjQ1NmdoaQ==";
// The virtual clock's start: 2026-01-15 12:00:00 UTC.
const Clock::WallTime kNoon = std::chrono::sys_days{std::chrono::year{2026} / 1 / 15} + 12h;

// The log store at `url`, with the deployment's credentials.
void useStore(const QString& url, const QString& tenant = DeploymentSettings{}.logStoreTenant) {
    DeploymentSettings settings;
    settings.logStoreUrl = url;
    settings.logStoreTenant = tenant;
    settings.logStorePassword = kPassword;
    if (di.isRegistered<Config>()) di.unregister<Config>();
    di.registerSingleton<Config>(std::make_shared<ConfigProduct>(settings));
}
}  // namespace

// The log sender fed by the logger, the services its labels come from, the fake log store.
class LogSender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backEnd.start());
        useStore(backEnd.baseUrl());
        di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
        di.registerLazySingleton<ServiceTerminals>([] { return std::make_shared<ServiceTerminals>(); });
        di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
        di.registerLazySingleton<ServiceLogSender>([] { return std::make_shared<ServiceLogSender>(); });
        registerLogger(false, LimitedFileOutput::maxLineLength, LimitedFileOutput::maxCashSize,
                       LimitedFileOutput::cutShare, {std::make_shared<LogSenderOutput>()});
        di.get<ServiceTerminals>()->localTerminalId = QStringLiteral("display-1");
        ASSERT_TRUE(sender()->buffer().empty());
    }
    void TearDown() override { di.reset(); }

    static std::shared_ptr<ServiceLogSender> sender() { return di.get<ServiceLogSender>(); }
    static void add(const QString& message, Clock::WallTime time) {
        sender()->addLog(OutputEntry{{}, LogEntry{LogLevel::info, message, std::nullopt, time}});
    }
    static QStringList messages() {
        QStringList list;
        for (const auto& event : sender()->buffer()) list << QString::fromUtf8(event->message);
        return list;
    }
    // The messages of one push, in order.
    static QStringList pushedMessages(const RecordedRequest& request) {
        const Json body = request.json();
        QStringList list;
        for (const auto& value : body["streams"][0]["values"])
            list << QString::fromStdString(value[1].get<std::string>());
        return list;
    }
    QList<RecordedRequest> pushes() const { return backEnd.requestsOf(Route::logPush); }
    void push() { awaitTask(sender()->sendLogs()); }
    // Fires the timers due in `by`; a push they start is answered before the clock moves on.
    void tick(std::chrono::milliseconds by) {
        clock.advance(by);
        ASSERT_TRUE(spinUntil([] { return sender()->isTimerArmed(); }));
    }

    VirtualClock clock;
    FakeBackEnd backEnd;
};

TEST_F(LogSender, PushesTheWholeBufferWithTheLabelsOfThePushTime) {
    add(QStringLiteral("first"), kNoon + 1us);
    add(QStringLiteral("второй \"q\""), kNoon + 2500us);
    // Set after the events were logged: the labels are those at the push.
    di.get<ServiceAppContext>()->setContext(AppContext::fromJson(
        Json{{"terminalId", "pos-1"}, {"order", {{"id", "o-9"}, {"number", "17"}, {"status", "New"}}}}));
    push();

    ASSERT_EQ(pushes().size(), 1);
    const RecordedRequest request = pushes()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.rawTarget, "/loki/api/v1/push/mobile");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("X-Scope-OrgID"), "lumeno");
    EXPECT_EQ(request.header("Authorization"), kAuthorization);
    EXPECT_EQ(request.body,
              R"({"streams":[{"stream":{"guest_id":"display-1","context_terminalID":"pos-1",)"
              R"("context_orderNum":"17","context_orderId":"o-9"},"values":[["1768478400000001000","first"],)"
              R"(["1768478400002500000","второй \"q\""]]}]})");
    // 204 is a success: the sent events are gone, the next push is armed.
    EXPECT_TRUE(sender()->buffer().empty());
    EXPECT_TRUE(sender()->isTimerArmed());

    // An empty buffer still pushes, with no values.
    push();
    ASSERT_EQ(pushes().size(), 2);
    EXPECT_EQ(pushes()[1].json()["streams"][0]["values"], Json::array());
}

TEST_F(LogSender, TenantComesFromTheSettings) {
    useStore(backEnd.baseUrl(), QStringLiteral("cafe-7"));
    push();
    ASSERT_EQ(pushes().size(), 1);
    EXPECT_EQ(pushes()[0].header("X-Scope-OrgID"), "cafe-7");
}

TEST_F(LogSender, LabelsLeaveOutWhatTheContextLacks) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {nullptr, R"({"guest_id":"display-1"})"},
        {Json{{"terminalId", ""}, {"order", {{"id", "o-1"}}}},
         R"({"guest_id":"display-1","context_orderId":"o-1"})"},
        {Json{{"terminalId", "pos-2"}, {"order", {{"id", ""}, {"number", ""}}}},
         R"({"guest_id":"display-1","context_terminalID":"pos-2"})"},
    };
    for (const auto& [context, labels] : cases) {
        SCOPED_TRACE(labels);
        if (context.is_null()) {
            di.get<ServiceAppContext>()->clear();
        } else {
            di.get<ServiceAppContext>()->setContext(AppContext::fromJson(context));
        }
        EXPECT_EQ(sender()->getStreamLabels().dump(), labels);
    }
}

TEST_F(LogSender, AFailedPushKeepsTheBatchAndLogsWhy) {
    struct Case {
        std::optional<ScriptedAnswer> answer;  // none: nothing listens at the store's address
        QString line;
    };
    const std::vector<Case> cases = {
        {ScriptedAnswer::text(500, "boom"),
         "Ошибка при отправке логов в loki [Ошибка отправки логов код(500) [boom]]"},
        {ScriptedAnswer::text(400, "entry out of order"),
         "Ошибка при отправке логов в loki [Ошибка отправки логов код(400) [entry out of order]]"},
        {std::nullopt, "Ошибка при отправке логов в loki [HttpError [connection error]"},
    };
    for (const auto& [answer, line] : cases) {
        SCOPED_TRACE(line.toStdString());
        useStore(answer ? backEnd.baseUrl()
                        : QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpPeer::closedPort()));
        if (answer) backEnd.answerNext(Route::logPush, *answer);
        add(QStringLiteral("a"), kNoon - 1s);
        add(QStringLiteral("b"), kNoon);
        push();

        const QStringList kept = messages();
        ASSERT_EQ(kept.size(), 3) << kept.join('\n').toStdString();
        EXPECT_EQ(kept.mid(0, 2), QStringList({"a", "b"}));
        EXPECT_TRUE(kept[2].contains(line)) << kept[2].toStdString();
        EXPECT_EQ(sender()->buffer().back()->level, LogLevel::error);
        EXPECT_TRUE(sender()->isTimerArmed());
        for (const QString& message : kept) {
            EXPECT_FALSE(message.contains(kPassword));
            EXPECT_FALSE(message.contains(QString::fromLatin1(kAuthorization.mid(6))));
        }
        // The next push, answered 204, sends them and empties the buffer for the next case.
        useStore(backEnd.baseUrl());
        push();
        ASSERT_TRUE(sender()->buffer().empty());
    }
}

TEST_F(LogSender, EventsLoggedDuringAPushStay) {
    add(QStringLiteral("a"), kNoon - 2s);
    add(QStringLiteral("c"), kNoon - 1s);
    backEnd.answerNext(Route::logPush, ScriptedAnswer::text(204, {}).after(300ms));
    auto pushing = sender()->sendLogs();
    ASSERT_TRUE(spinUntil([this] { return pushes().size() == 1; }));
    // 1000 more while the answer is awaited: "a" falls out of the full buffer, "c" is still in it.
    for (int i = 0; i < 1000; ++i) add(QStringLiteral("n%1").arg(i), kNoon);
    ASSERT_EQ(messages().first(), "c");
    awaitTask(std::move(pushing));

    EXPECT_EQ(pushedMessages(pushes()[0]), QStringList({"a", "c"}));
    const QStringList kept = messages();
    ASSERT_EQ(kept.size(), 1000);
    EXPECT_EQ(kept.first(), "n0");
    EXPECT_EQ(kept.last(), "n999");
}

TEST_F(LogSender, TheBufferKeepsThe1001Newest) {
    for (int i = 0; i <= 1001; ++i) add(QString::number(i), kNoon);
    const QStringList kept = messages();
    ASSERT_EQ(kept.size(), 1001);
    EXPECT_EQ(kept.first(), "1");
    EXPECT_EQ(kept.last(), "1001");
}

TEST_F(LogSender, EventsOlderThan24HoursAreDroppedBeforeThePush) {
    add(QStringLiteral("old"), kNoon - 24h - 1us);
    add(QStringLiteral("edge"), kNoon - 24h);
    add(QStringLiteral("new"), kNoon - 1s);
    push();
    const QStringList sent = pushedMessages(pushes()[0]);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.mid(0, 2), QStringList({"edge", "new"}));
    EXPECT_TRUE(sent[2].endsWith("] Удалено старых логов: 1")) << sent[2].toStdString();
}

TEST_F(LogSender, TooFarBehindDropsOnlyEventsBeforeTheOldestAcceptableTime) {
    const QByteArray tooFarBehind =
        "entry for stream '{guest_id=\"display-1\"}' has timestamp too old, entry too far behind, oldest "
        "acceptable timestamp is: ";
    struct Case {
        QByteArray body;
        QStringList kept;  // of the three events
        QString lastLine;  // the last line logged by the push
    };
    const std::vector<Case> cases = {
        {tooFarBehind + "2026-01-15T11:00:00Z",
         {"at", "after"},
         "] Удалено 1 логов старше 2026-01-15T11:00:00Z"},
        {tooFarBehind + "2026-19-45T99:00:00Z",
         {"before", "at", "after"},
         "] Ошибка парсинга времени из ошибки Loki: Invalid date format [2026-19-45T99:00:00Z]"},
        {"too far behind, but no time",
         {"before", "at", "after"},
         "] Удаляем старые логи из-за ошибки таймстемпов"},
    };
    for (const auto& [body, kept, lastLine] : cases) {
        SCOPED_TRACE(body.toStdString());
        add(QStringLiteral("before"), kNoon - 1h - 1s);
        add(QStringLiteral("at"), kNoon - 1h);
        add(QStringLiteral("after"), kNoon - 30min);
        backEnd.answerNext(Route::logPush, ScriptedAnswer::text(400, body));
        push();
        const QStringList messages = LogSender::messages();
        ASSERT_GT(messages.size(), kept.size());
        EXPECT_EQ(messages.mid(0, kept.size()), kept);
        EXPECT_TRUE(
            messages[kept.size()].contains("Ошибка при отправке логов в loki [Ошибка отправки логов "
                                           "код(400) ["));
        EXPECT_TRUE(messages.last().endsWith(lastLine)) << messages.join('\n').toStdString();
        push();
        ASSERT_TRUE(sender()->buffer().empty());
    }
}

TEST_F(LogSender, OneTimerIsArmedAgainAfterEveryAttempt) {
    sender()->init();
    tick(299s);
    EXPECT_EQ(pushes().size(), 0);
    tick(1s);
    EXPECT_EQ(pushes().size(), 1);
    tick(299s);
    EXPECT_EQ(pushes().size(), 1);
    backEnd.answerNext(Route::logPush, ScriptedAnswer::text(503, "busy"));
    tick(1s);
    EXPECT_EQ(pushes().size(), 2);
    tick(300s);  // armed again after the failure
    EXPECT_EQ(pushes().size(), 3);

    // A new home screen replaces the pending timer instead of adding one.
    tick(200s);
    sender()->init();
    tick(100s);
    EXPECT_EQ(pushes().size(), 3);
    tick(200s);
    EXPECT_EQ(pushes().size(), 4);
    tick(299s);
    EXPECT_EQ(pushes().size(), 4);
    tick(1s);
    EXPECT_EQ(pushes().size(), 5);
}

TEST_F(LogSender, PushAddressFromTheSettings) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"http://logs.example", "http://logs.example:8080/loki/api/v1/push/mobile"},
        {" https://logs.example:9443/base/ ", "https://logs.example:9443/base/loki/api/v1/push/mobile"},
        {"", ""},
        {"logs.example", ""},
        {"ftp://logs.example", ""},
    };
    for (const auto& [setting, url] : cases) {
        SCOPED_TRACE(setting.toStdString());
        useStore(setting);
        EXPECT_EQ(ServiceLogSender::pushUrl(), url);
    }
}

TEST_F(LogSender, WithoutAnAddressNothingIsSentAndNothingComplains) {
    useStore(QString());
    add(QStringLiteral("a"), kNoon);
    sender()->init();
    EXPECT_FALSE(sender()->isTimerArmed());
    clock.advance(1h);
    push();
    spinUntil([] { return false; }, 100);
    EXPECT_TRUE(backEnd.peer.requests().isEmpty());
    EXPECT_EQ(messages(), QStringList({"a"}));
}

// The application's own registrations: the sender collects from the first line, the home screen arms it.
TEST(LogSenderRegistration, SetupFeedsTheSenderAndTheHomeScreenArmsItsTimer) {
    VirtualClock clock;
    FakeBackEnd backEnd;
    ASSERT_TRUE(backEnd.start());
    useStore(backEnd.baseUrl());
    awaitTask(setupDI());
    awaitTask(di.get<ToolsStorage>()->init());
    logWithoutCaller(LogLevel::warning, QStringLiteral("hello"));
    auto sender = di.get<ServiceLogSender>();
    ASSERT_FALSE(sender->buffer().empty());
    EXPECT_EQ(sender->buffer().back()->message, "hello");
    EXPECT_EQ(sender->buffer().back()->level, LogLevel::warning);
    EXPECT_FALSE(sender->isTimerArmed());
    {
        ScreenHomeModel home;
        EXPECT_TRUE(sender->isTimerArmed());
    }
    clock.advance(300s);
    ASSERT_TRUE(spinUntil([&] { return backEnd.requestsOf(Route::logPush).size() == 1; }));
    EXPECT_TRUE(backEnd.requestsOf(Route::logPush)[0].body.contains(R"(,"hello"])"));
    di.reset();
}
