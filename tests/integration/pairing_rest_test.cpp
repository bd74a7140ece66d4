/*
 * Drives the pairing REST flow against the fake back end: a token request, the terminal's connect,
 * and a subscribe task that is polled until confirmed. Other tests cover how 401 answers renew or
 * clear the token, and how error bodies become exceptions and crash-event extras. They also check
 * that secrets stay out of the log and the stored file, and how outside input is encoded into URL
 * paths. Many tests start with pair() plus holdToken() and a matching backEnd.acceptToken(), so
 * requests are authorised without a token call.
 */
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include "app/api/failed_request_interceptor.h"
#include "app/api/request.h"
#include "app/api/request_exception_mapper.h"
#include "app/app_translates.h"
#include "app/models/errors.h"
#include "pairing_fixture.h"
#include "platform/data_protection.h"
#include "platform/preferences_store.h"
#include "support/utils/secret_mask.h"

using namespace std::chrono_literals;
using Route = FakeBackEnd::Route;

namespace {
// Renders the connect body's attributes as "key=value" strings in array order, so one comparison
// checks both content and order.
QStringList attributeLines(const Json& body) {
    QStringList lines;
    for (const auto& item : body["attributes"]) {
        lines << QString::fromStdString(item["key"].get<std::string>() + "=" +
                                        item["value"].get<std::string>());
    }
    return lines;
}
// Built the same way as the version attribute the connect request carries, "<version>.<build>".
QString versionLabel() {
    auto info = di.get<WrapperPackageInfo>();
    return info->getVersion() + "." + info->getBuildNumber();
}
}  // namespace

class PairingRest : public PairingFixture {};

TEST_F(PairingRest, TokenThenConnectThenSubscribeConfirmedByPolling) {
    pair();
    const AuthData token = awaitTask(auth()->getNewToken(false));
    EXPECT_EQ(token.accessToken, "access-1");
    ASSERT_EQ(count(Route::token), 1);
    const auto tokenRequest = backEnd.requestsOf(Route::token).first();
    EXPECT_EQ(tokenRequest.path, "/realms/master/protocol/openid-connect/token");
    // The 33 characters are exactly "application/x-www-form-urlencoded", so a charset suffix after
    // it is allowed.
    EXPECT_EQ(tokenRequest.header("Content-Type").left(33), "application/x-www-form-urlencoded");
    const QList<std::pair<QString, QString>> form = {{"grant_type", "password"},
                                                     {"client_id", "daycosrf-gfz"},
                                                     {"username", "lumeno-app"},
                                                     {"password", kDevicePassword()}};
    EXPECT_EQ(tokenRequest.formFields(), form);
    EXPECT_FALSE(tokenRequest.hasHeader("Authorization"));

    // Connect uses the token just fetched and hands the broker config from its answer to the
    // listener, so exactly one start is recorded.
    const ConnectResponse connected = awaitTask(terminals()->sendConnect());
    EXPECT_EQ(connected.rabbitMqConfig.password, "broker-secret");
    ASSERT_EQ(broker->started.size(), 1u);
    EXPECT_EQ(broker->started[0].host, "127.0.0.1");
    const auto connect = backEnd.requestsOf(Route::connect).first();
    const QString id = terminals()->localTerminalId;
    EXPECT_EQ(connect.path, "/api/v1/terminals/" + id + "/components/lumeno-app/connect");
    EXPECT_EQ(connect.header("Authorization"), "Bearer access-1");
    const QStringList expected = {"Device.os=windows",
                                  "App.lumeno-app.Version=" + versionLabel(),
                                  "Device.DeviceGuid=" + id,
                                  "Ovra.Restaurant.Address=ул. Ленина, 1",
                                  "Ovra.Restaurant.CompanyName=ООО Ромашка",
                                  "Ovra.Restaurant.Name=Ромашка",
                                  "Ovra.Terminal.Name=Касса 1",
                                  "Ovra.Terminal.Group.Id=g-1",
                                  "Ovra.Terminal.Group.Name=Зал"};
    EXPECT_EQ(attributeLines(connect.json()), expected);

    // The first poll answers status 0 (still pending) and the second answers 1, which confirms the
    // subscription.
    backEnd.taskStatuses = {0, 1};
    auto subscribed = launch(terminals()->sendSubscribe());
    ASSERT_TRUE(waitFor(Route::createTask, 1))
        << backEnd.requestLines().join(", ").toStdString() << " "
        << (subscribed->error ? errorText(subscribed->error).toStdString() : "");
    const auto create = backEnd.requestsOf(Route::createTask).first();
    EXPECT_EQ(create.path, "/api/v1/terminals/pos-term-1/components/ovra-plugin/tasks");
    EXPECT_EQ(create.query, "wait=false");
    EXPECT_EQ(
        create.json(),
        (Json{{"method", "lumeno_subscribe"},
              {"relative_expiration", 60},
              {"payload",
               {{"terminal_id", id.toStdString()}, {"device_name", ""}, {"component_key", "lumeno-app"}}}}));
    // The creation answer is handled first, so the poll delay is counted from creation: nothing at
    // 19 s, and the first poll in the 20th second.
    settle();
    clock.advance(19s);
    EXPECT_EQ(count(Route::getTask), 0);
    clock.advance(1s);
    ASSERT_TRUE(waitFor(Route::getTask, 1));
    EXPECT_EQ(backEnd.requestsOf(Route::getTask).first().path, "/api/v1/tasks/task-1");
    settle();
    // The second poll comes 20 s after the first and returns status 1, which ends the subscribe
    // with that task.
    clock.advance(20s);
    ASSERT_TRUE(waitFor(Route::getTask, 2));
    ASSERT_TRUE(spinUntil([&] { return subscribed->done; }));
    ASSERT_FALSE(subscribed->error) << errorText(subscribed->error).toStdString();
    ASSERT_TRUE(*subscribed->value);
    EXPECT_EQ((*subscribed->value)->status, 1);
    // A confirmed subscribe records its time and starts the renewal timer; the log shows it
    // scheduled in 60 s.
    EXPECT_TRUE(terminals()->lastSubscribedAt);
    EXPECT_TRUE(terminals()->isSubscriptionTimerRunning());
    EXPECT_EQ(marks->marks, QStringList{"success ручной"});
    // The token, the device password, the broker password and the settings PIN never reach the log.
    const QStringList logged = loggedLines();
    EXPECT_FALSE(logged.filter("[ServiceTerminals.setData] Вызван {id: connection-1").isEmpty());
    EXPECT_FALSE(logged.filter("[ServiceAuth.setAuthData] Вызван {access_token: ***").isEmpty());
    // Each where it stands alone: "4321" may be part of the back end's port or of the terminal's id.
    for (const QString& secret : {QStringLiteral("access-1"), kDevicePassword(),
                                  QStringLiteral("broker-secret"), QStringLiteral("4321")}) {
        // The lookarounds forbid a word character or hyphen on either side, so "access-1" inside
        // "refresh-access-1" does not count, while a standalone occurrence fails the test.
        const QRegularExpression alone(
            QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(secret)));
        EXPECT_TRUE(logged.filter(alone).isEmpty()) << secret.toStdString();
    }
    for (const QString& line :
         {"sendSubscribe[ручной] старт terminalIdПлагина[pos-term-1] terminalIdЛокальный[" + id + "]",
          QStringLiteral("sendSubscribe[ручной] задача создана taskId[task-1] status[0]"),
          QStringLiteral("sendSubscribe polling taskId[task-1] status[0]"),
          QStringLiteral("sendSubscribe[ручной] подписка подтверждена taskId[task-1]"),
          QStringLiteral("Запуск таймера подписки через [60] сек последнееОбновление[")}) {
        EXPECT_FALSE(logged.filter(line).isEmpty()) << line.toStdString();
    }
    // The whole exchange is exactly five requests: token, connect, task creation and two polls.
    EXPECT_EQ(backEnd.requestLines(),
              (QStringList{"POST /realms/master/protocol/openid-connect/token",
                           "PUT /api/v1/terminals/" + id + "/components/lumeno-app/connect",
                           "POST /api/v1/terminals/pos-term-1/components/ovra-plugin/tasks",
                           "GET /api/v1/tasks/task-1", "GET /api/v1/tasks/task-1"}));
}

TEST_F(PairingRest, RefusedAtCreationAndThreePendingPollsFailTheSubscription) {
    pair();
    holdToken("access-0");
    backEnd.acceptToken("access-0");
    // A non-confirming status at creation still goes on to polling, so the outcome rests on the
    // polls alone.
    backEnd.createdTaskStatus = 2;  // does not stop the polling
    backEnd.taskStatuses = {0};
    auto subscribed = launch(terminals()->sendSubscribe(true, true, "таймер"));
    ASSERT_TRUE(waitFor(Route::createTask, 1));
    // Each round settles the previous answer, then moves 20 s, so polls land at 20, 40 and 60 s.
    // After three pending answers the subscribe gives up with FailedSubscribeError.
    for (int poll = 1; poll <= 3; ++poll) {
        settle();
        clock.advance(20s);
        ASSERT_TRUE(waitFor(Route::getTask, poll));
    }
    ASSERT_TRUE(spinUntil([&] { return subscribed->done; }));
    ASSERT_TRUE(subscribed->error);
    EXPECT_THROW(std::rethrow_exception(subscribed->error), FailedSubscribeError);
    EXPECT_EQ(count(Route::getTask), 3);
    // The source "таймер" passed to sendSubscribe appears in the mark, followed by the reason and
    // the task id.
    EXPECT_EQ(marks->marks, QStringList{"error таймер status=1 не получен taskId[task-1]"});
    EXPECT_TRUE(terminals()->isSubscriptionTimerRunning());
    EXPECT_EQ(QString::fromLatin1(FailedSubscribeError().what()),
              "FailedSubscribeError: \"Subscribe task was not confirmed\"");
    EXPECT_EQ(QString::fromLatin1(ApiUnknownError("Failed auth.getToken").what()),
              "Unknown error: \"Failed auth.getToken\"");
}

// A 401 on the held token leads to exactly one token request and one repeat of the connect with
// the new token, and no alert is shown.
TEST_F(PairingRest, A401IsRenewedOnceAndRepeatedOnce) {
    holdToken("stale");
    backEnd.acceptToken("not-yet-issued");
    const ConnectResponse connected = awaitTask(terminals()->sendConnect());
    EXPECT_EQ(connected.id, "connection-1");
    EXPECT_EQ(count(Route::token), 1);
    const auto connects = backEnd.requestsOf(Route::connect);
    ASSERT_EQ(connects.size(), 2);
    EXPECT_EQ(connects[0].header("Authorization"), "Bearer stale");
    EXPECT_EQ(connects[1].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(auth()->authData()->accessToken, "access-1");
    EXPECT_TRUE(presenter->alerts.empty());
}

// Both payload calls start before either answer, so both get 401 with the stale token, yet only
// one token request is made and each call is repeated once.
TEST_F(PairingRest, Two401sTogetherShareOneTokenRequest) {
    holdToken("stale");
    backEnd.acceptToken("not-yet-issued");
    auto client = di.get<PayloadsRestClient>();
    auto first = launch(client->getPayload("1234"));
    auto second = launch(client->getPayload("1234"));
    ASSERT_TRUE(spinUntil([&] { return first->done && second->done; }));
    ASSERT_FALSE(first->error) << errorText(first->error).toStdString();
    ASSERT_FALSE(second->error) << errorText(second->error).toStdString();
    EXPECT_EQ(first->value->payload.connection.terminalId, "pos-term-1");
    EXPECT_EQ(count(Route::token), 1);
    const auto calls = backEnd.requestsOf(Route::payload);
    // Calls 0 and 1 carried the stale token; 2 and 3 are the repeats with access-1.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[2].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(calls[3].header("Authorization"), "Bearer access-1");
    // The token refresh takes both 401s before the payload client's log sees them.
    openOnPurpose = 2;
}

TEST_F(PairingRest, ASecond401ClearsTokenAndPairingWithTheAuthorisationError) {
    pair();
    holdToken("access-0");
    backEnd.acceptToken("access-0");
    // Both the first connect and its repeat after renewal fail with 401.
    backEnd.failNext(Route::connect, 2);
    EXPECT_THROW(awaitTask(terminals()->sendConnect()), RequestException);
    EXPECT_EQ(count(Route::token), 1);
    EXPECT_EQ(count(Route::connect), 2);
    // The second 401 clears the token and the pairing from memory and from storage. It shows the
    // authorisation alert and then the error alert, starts no broker, and reports a crash event
    // naming the PUT with status 401.
    EXPECT_FALSE(auth()->authData());
    EXPECT_FALSE(payloads()->rootPayload());
    EXPECT_FALSE(di.get<ToolsStorage>()->getStringNullable(ServiceAuth::keyStorageAuthData));
    EXPECT_FALSE(di.get<ToolsStorage>()->getStringNullable(ServicePayloads::keyPayload));
    EXPECT_EQ(presenter->titles(), (QStringList{AppTranslates::authErrorTitle.toString(), "Unauthorized"}));
    EXPECT_TRUE(broker->started.empty());
    ASSERT_FALSE(crashReporting.events.isEmpty());
    EXPECT_TRUE(
        crashReporting.events.first().startsWith("Failed PUT " + backEnd.baseUrl() + "/api/v1/terminals/"));
    EXPECT_TRUE(crashReporting.events.first().endsWith(",  status code: 401"));
}

// With no token held, a 401 is not renewed: no token request, the pairing is kept, and only the
// error alert appears.
TEST_F(PairingRest, A401WithoutTokenPassesOnWithoutTheAuthorisationAlert) {
    pair();
    EXPECT_THROW(awaitTask(terminals()->sendConnect()), RequestException);
    EXPECT_EQ(count(Route::token), 0);
    EXPECT_TRUE(payloads()->rootPayload());
    EXPECT_EQ(presenter->titles(), QStringList{"Unauthorized"});
}

// A token answer missing "scope" fails to read even though it carries an extra field. No token is
// kept, no alert is shown, and exactly one exception is reported.
TEST_F(PairingRest, ATokenAnswerWithoutScopeFailsTheTokenRequest) {
    backEnd.peer.answer("POST", "/realms/master/protocol/openid-connect/token", ScriptedAnswer::json(200, [] {
                            Json json = FakeBackEnd::tokenJson("x");
                            json.erase("scope");
                            json["id_token"] = "extra";
                            return json;
                        }()));
    EXPECT_THROW(awaitTask(auth()->getNewToken(false)), JsonReadError);
    EXPECT_FALSE(auth()->authData());
    EXPECT_TRUE(presenter->alerts.empty());
    EXPECT_EQ(crashReporting.exceptions.size(), 1);
}

TEST_F(PairingRest, MapperReadsErrorDetailAndErrorCode) {
    struct Case {
        QByteArray body;
        std::optional<QString> key;
        QString text;
    };
    // A blank "error" gives way to "detail" for the text while the key is the whole body; a
    // non-blank "error" wins over "detail". "error_code" becomes the key with the unknown-error
    // text, and a null code leaves no key. A non-JSON body is its own key, and an empty body
    // yields neither key nor text of its own.
    const std::vector<Case> cases = {
        {R"({"error": "  ", "detail": "Нет кода"})", "{error:   , detail: Нет кода}", "Нет кода"},
        {R"({"error": "Плохо", "detail": "Нет кода"})", "{error: Плохо, detail: Нет кода}", "Плохо"},
        {R"({"error_code": "E1"})", "E1", AppTranslates::errorUnknown.toString()},
        {R"({"error_code": null, "detail": "d"})", std::nullopt, "d"},
        {"Bad Gateway", "Bad Gateway", AppTranslates::errorUnknown.toString()},
        {"", std::nullopt, AppTranslates::errorUnknown.toString()},
    };
    RequestExceptionMapper mapper;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        HttpResponse response;
        response.statusCode = 400;
        response.bytes = c.body;
        response.data = c.body.isEmpty() ? Json() : Json(c.body.toStdString());
        const auto exception = mapper.instanceException(response);
        EXPECT_EQ(exception.key, c.key);
        EXPECT_EQ(exception.displayText, c.text);
    }
    HttpResponse wrong;
    // A numeric error_code is not accepted as a key: the mapper throws std::runtime_error.
    wrong.data = Json{{"error_code", 5}};
    EXPECT_THROW(mapper.instanceException(wrong), std::runtime_error);
}

TEST_F(PairingRest, SettingsPinComesFromConnectDataElseTheFallback) {
    // With no connect data, the PIN is the fallback from the settings.
    EXPECT_EQ(terminals()->getSettingsPin(), "0000");
    TerminalConfigData withPin;
    withPin.settingsPin = "9999";
    // updateConfig has no connect data to change yet, so the PIN stays at the fallback.
    terminals()->updateConfig(withPin);  // before connect: nothing changes
    EXPECT_FALSE(terminals()->connectData);
    EXPECT_EQ(terminals()->getSettingsPin(), "0000");

    holdToken("access-0");
    backEnd.acceptToken("access-0");
    awaitTask(terminals()->sendConnect());
    // After connect, the PIN comes from the connect answer; an update then overrides it.
    EXPECT_EQ(terminals()->getSettingsPin(), "4321");
    terminals()->updateConfig(withPin);
    EXPECT_EQ(terminals()->getSettingsPin(), "9999");
    EXPECT_EQ(terminals()->connectData->id, "connection-1");
    TerminalConfigData emptyPin;
    emptyPin.settingsPin = "";
    // An empty PIN is kept as empty; only a config with no PIN at all, as TerminalConfigData{}
    // has, returns to the fallback.
    terminals()->updateConfig(emptyPin);
    EXPECT_EQ(terminals()->getSettingsPin(), "");
    terminals()->updateConfig(TerminalConfigData{});
    EXPECT_EQ(terminals()->getSettingsPin(), "0000");
}

TEST_F(PairingRest, StoredTokenIsProtectedAndRestored) {
    awaitTask(auth()->getNewToken(false));
    QFile file(PreferencesStore::defaultFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // The file holds the key name, but neither the access nor the refresh token appears in its
    // bytes.
    EXPECT_TRUE(stored.contains("ServiceAuth.keyStorageAuthData"));
    EXPECT_FALSE(stored.contains("access-1"));
    EXPECT_FALSE(stored.contains("refresh-access-1"));
    // The protection key file must be readable and writable by its owner only.
    EXPECT_TRUE(
        QFile::permissions(DataProtection::keyFilePath()) ==
        (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser));

    // A fresh service reads the protected record back from storage during init.
    ServiceAuth restored;
    awaitTask(restored.init());
    ASSERT_TRUE(restored.authData());
    EXPECT_EQ(restored.authData()->accessToken, "access-1");

    // A record without "not-before-policy", or one that cannot be unprotected: no token.
    Json partial = FakeBackEnd::tokenJson("x");
    partial.erase("not-before-policy");
    // The first record is protected but lacks a field; the second is readable but unprotected.
    // Both make init throw and leave no token.
    for (const QString& value : {DataProtection::protect(QString::fromStdString(partial.dump())),
                                 QString::fromStdString(FakeBackEnd::tokenJson("plain").dump())}) {
        di.get<ToolsStorage>()->putString(ServiceAuth::keyStorageAuthData, value);
        ServiceAuth broken;
        EXPECT_ANY_THROW(awaitTask(broken.init()));
        EXPECT_FALSE(broken.isContainsToken());
    }
}

TEST_F(PairingRest, OwnTerminalIdIsMadeOnceAndKept) {
    const QString id = terminals()->localTerminalId;
    // The id must be a lower-case version-4 UUID: a '4' opens the third group and the fourth
    // starts with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_EQ(di.get<ToolsStorage>()->getString(ServiceTerminals::keyTerminalId), id);
    // clear() keeps the stored id, so a new service's init reads the same one instead of making
    // another.
    terminals()->clear();
    ServiceTerminals again;
    awaitTask(again.init());
    EXPECT_EQ(again.localTerminalId, id);
}

TEST_F(PairingRest, ConnectAttributesLeaveOutEmptyValues) {
    const QString id = terminals()->localTerminalId;
    auto lines = [](const QList<Attribute>& list) {
        QStringList out;
        for (const auto& a : list) out << a.key;
        return out;
    };
    // Unpaired, only the three device attributes are sent.
    EXPECT_EQ(lines(awaitTask(terminals()->buildConnectAttributes())),
              (QStringList{"Device.os", "App.lumeno-app.Version", "Device.DeviceGuid"}));
    // An empty address drops only the address attribute; the other payload attributes stay in the
    // same order.
    pair("");
    EXPECT_EQ(lines(awaitTask(terminals()->buildConnectAttributes())),
              (QStringList{"Device.os", "App.lumeno-app.Version", "Device.DeviceGuid",
                           "Ovra.Restaurant.CompanyName", "Ovra.Restaurant.Name", "Ovra.Terminal.Name",
                           "Ovra.Terminal.Group.Id", "Ovra.Terminal.Group.Name"}));
}

TEST_F(PairingRest, OutsideInputIsOnePathSegment) {
    holdToken("access-0");
    backEnd.acceptToken("access-0");
    RootPayload root;
    root.payload = PayloadData::fromJson(payloadJson());
    root.payload.connection.terminalId = "t/../1";
    root.payload.connection.componentName = "a/b?c";
    payloads()->setData(root);
    // The task is confirmed at creation, so the only request is the creation POST and
    // requests().first() is that request.
    backEnd.createdTaskStatus = 1;  // confirmed at creation, no polling
    awaitTask(terminals()->sendSubscribe(false, false));
    // '/' and '?' are percent-encoded, so each value stays inside its one path segment.
    EXPECT_EQ(backEnd.peer.requests().first().path,
              "/api/v1/terminals/t%2F..%2F1/components/a%2Fb%3Fc/tasks");

    // A whole segment of dots never reaches the service: the call fails before it is sent.
    backEnd.peer.clearRequests();
    auto client = di.get<PayloadsRestClient>();
    for (const QString& code : {QStringLiteral("."), QStringLiteral("..")}) {
        EXPECT_THROW(awaitTask(client->getPayload(code)), HttpError);
    }
    EXPECT_TRUE(backEnd.peer.requests().isEmpty());
}

TEST_F(PairingRest, CrashEventOfAFailedTaskNamesTheCallAndCarriesNoToken) {
    pair();
    holdToken("access-0");
    backEnd.acceptToken("access-0");
    // 4001 characters, one more than the 4000 the event allows for a body.
    const std::string longText(4001, 'x');
    // These answers are used in order: the first by the subscribe below, the second by the first
    // failedTask call.
    backEnd.failNext(Route::createTask, 1, 500, Json{{"detail", "Сбой"}, {"code", "E5"}});
    backEnd.failNext(Route::createTask, 1, 500, Json{{"detail", longText}});

    // Through the subscribe's request: one event naming the call.
    EXPECT_THROW(awaitTask(terminals()->sendSubscribe(false, false)), RequestException);
    const QString address = backEnd.baseUrl() + "/api/v1/terminals/pos-term-1/components/ovra-plugin/tasks";
    ASSERT_EQ(crashReporting.events.size(), 1);
    EXPECT_EQ(crashReporting.events.first(), "Failed POST " + address + "?wait=false,  status code: 500");

    // Returns the HttpError from a direct task call. If the call succeeds it throws logic_error
    // instead, so the test cannot go on with no error to inspect.
    const auto failedTask = [&](const QString& deviceName) -> HttpError {
        TaskData task;
        task.method = "lumeno_subscribe";
        task.relativeExpiration = 60;
        task.payload.deviceName = deviceName;
        try {
            awaitTask(di.get<TerminalsRestClient>()->sendTask("ovra-plugin", task, "pos-term-1"));
        } catch (const HttpError& error) {
            return error;
        }
        throw std::logic_error("the task call did not fail");
    };
    const HttpError error = failedTask(QString::fromStdString(longText));
    // The default interceptor masks the Authorization header and drops both bodies here, because
    // each carries the 4001-character text.
    const QJsonObject small = Request<TaskResponse>::failedRequestInterceptor.eventExtra(error);
    const auto request = small["request"].toObject();
    EXPECT_EQ(request["url"].toString(), address);
    EXPECT_EQ(request["query"].toString(), "wait=false");
    EXPECT_EQ(request["method"].toString(), "POST");
    EXPECT_EQ(request["headers"].toObject()["Authorization"].toString(), SecretMask::kMask);
    EXPECT_FALSE(request.contains("data"));  // longer than 4000 characters
    EXPECT_FALSE(small["response"].toObject().contains("data"));
    EXPECT_EQ(small["response"].toObject()["status_code"].toInt(), 500);
    EXPECT_EQ(small["tags"].toObject()["status_code"].toString(), "500");
    EXPECT_EQ(small["transaction"].toString(), "/api/v1/terminals/pos-term-1/components/ovra-plugin/tasks");

    // The refresh interceptor's own events: no request body, the response body of any length.
    const FailedRequestInterceptor refreshEvents(FailedRequestInterceptor::BodyLimit::never,
                                                 FailedRequestInterceptor::BodyLimit::always);
    // Built with request bodies never kept and response bodies always kept, so the long detail
    // comes through whole.
    const QJsonObject always = refreshEvents.eventExtra(error);
    EXPECT_FALSE(always["request"].toObject().contains("data"));
    EXPECT_TRUE(always["response"].toObject()["data"].toString().contains(QString::fromStdString(longText)));

    // A short body goes with the event; the tags come from the error body.
    backEnd.failNext(Route::createTask, 1, 500, Json{{"detail", "Сбой"}, {"code", "E5"}});
    // A short body fits, so it travels with the event, and the error's detail and code become
    // tags; the held token appears nowhere in the extra.
    const QJsonObject shortBody =
        Request<TaskResponse>::failedRequestInterceptor.eventExtra(failedTask("Касса"));
    EXPECT_TRUE(shortBody["request"].toObject()["data"].toString().contains("Касса"));
    EXPECT_EQ(shortBody["tags"].toObject()["error_message"].toString(), "Сбой");
    EXPECT_EQ(shortBody["tags"].toObject()["error_code"].toString(), "E5");
    EXPECT_FALSE(QJsonDocument(shortBody).toJson().contains("access-0"));
}

TEST_F(PairingRest, ASubscribeEndingAfterTheServiceIsReleasedTouchesNothingOfIt) {
    pair();
    holdToken("access-0");
    backEnd.acceptToken("access-0");
    backEnd.failNext(Route::createTask, 1, 500, Json{{"detail", "Сбой"}});
    // Counts timer-start lines over the whole log, so a timer started after the release would
    // raise the count.
    const auto timerLines = [] {
        int count = 0;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            for (const auto& line : entry.lines) count += line.contains("Запуск таймера подписки") ? 1 : 0;
        }
        return count;
    };
    const int before = timerLines();
    auto subscribed = launch(terminals()->sendSubscribe());
    // The service is unregistered while the subscribe's creation request is in flight; the 500
    // answer then arrives for a service di no longer holds.
    di.unregister<ServiceTerminals>();  // released while the task is being created
    ASSERT_TRUE(spinUntil([&] { return subscribed->done; }));
    EXPECT_TRUE(subscribed->error);
    // The failed subscribe neither starts the timer nor logs a start, and it leaves exactly one
    // error mark with its source.
    EXPECT_EQ(timerLines(), before);
    ASSERT_EQ(marks->marks.size(), 1);
    EXPECT_TRUE(marks->marks.first().startsWith("error ручной "));
}
