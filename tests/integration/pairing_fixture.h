/*
 * Runs the app's pairing services against a fake back end on a virtual clock, with recording fakes
 * in place of the alert presenter, broker listener and connection marks, so tests can read what
 * the services showed, started and marked. SetUp points the configuration at the back end's
 * address before the DI setup runs. Only after that does it swap in the fakes, because the setup
 * registers the real ones. It then initialises storage, package info, device and terminals in that
 * order. Tests move time through `clock`, let requests in flight finish with `settle` or
 * `waitFor`, and use `launch` for a task whose outcome they check after advancing time.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/di_setup.h"
#include "app/services/alert_presenter.h"
#include "app/services/broker_listener.h"
#include "app/services/reconnect_requester.h"
#include "app/services/service_auth.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "await.h"
#include "configs/config_product.h"
#include "peers/fake_back_end.h"
#include "recording_crash_reporting.h"
#include "rest_recording_fakes.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/tools/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"
#include "virtual_clock.h"

// Records each broker config it is asked to listen with, and counts stops, without opening any
// connection; tests check `started` to see whether connect reached the broker.
class RecordingBrokerListener : public BrokerListener {
public:
    Task<void> startListen(const RabbitMQConfig& config) override {
        started.push_back(config);
        co_return;
    }
    Task<void> stopListen(bool) override {
        ++stops;
        co_return;
    }
    std::vector<RabbitMQConfig> started;
    int stops = 0;
};

class RecordingAlertPresenter : public AlertPresenter {
public:
    bool hasContext() const override { return context; }
    // With autoTap off, every alert waits on the one shared `closeAlerts` completer, so a check
    // that showed it stays suspended until the test or TearDown completes it. With autoTap on, an
    // alert that names autoTapButtonAfter has its button tapped after that delay; any other alert
    // returns at once.
    Task<void> showAlert(AlertRequest request) override {
        alerts.push_back(request);
        if (!autoTap) {
            auto closed = closeAlerts.future();  // stays open until the test closes it
            co_await closed;
            co_return;
        }
        if (!request.autoTapButtonAfter) co_return;
        co_await sleepFor(*request.autoTapButtonAfter);
        if (request.onButtonTap) request.onButtonTap();
    }
    void showConnectDialog(bool isCancelable) override { connectDialogs.push_back(isCancelable); }

    QStringList titles() const {
        QStringList list;
        for (const auto& alert : alerts) list << alert.title;
        return list;
    }

    // What hasContext reports; tests can set it false to make the services act as if no UI context
    // exists.
    bool context = true;
    bool autoTap = true;
    Completer<void> closeAlerts;
    std::vector<AlertRequest> alerts;
    std::vector<bool> connectDialogs;
};

// Each mark is one string, "error <source> <error>" or "success <source>", so tests compare whole
// lists such as {"success ручной"}.
class RecordingMarks : public ConnectionMarks {
public:
    void markSubscribeError(const QString& error, const QString& source) override {
        marks << "error " + source + " " + error;
    }
    void markSubscribeSuccess(const QString& source) override { marks << "success " + source; }
    QStringList marks;
};

// Lets the answers of requests in flight arrive and be handled before the virtual clock moves on:
// waits until every request the log shows ("=> [") has its answer logged ("<= [") but for
// `openOnPurpose` (requests the back end holds, or answers the log never shows), then handles the
// events that answer set off.
inline void settle(int openOnPurpose = 0) {
    // Counts, over all logged lines, requests sent minus answers received. For example, 3 lines
    // with "=> [" and 2 with "<= [" leave open = 1: settle(1) passes at once, while settle() keeps
    // spinning until the third answer is logged.
    const auto answered = [openOnPurpose] {
        // After di.reset, or before setup, no console output is registered, so there is nothing to
        // wait for.
        if (!di.isRegistered<LimitedConsoleOutput>()) return true;
        int open = 0;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            for (const QString& line : entry.lines) {
                if (line.contains(QLatin1String("=> ["))) ++open;
                if (line.contains(QLatin1String("<= ["))) --open;
            }
        }
        return open <= openOnPurpose;
    };
    spinUntil(answered);
    // A condition that never holds, bounded by the 100 passed to spinUntil, keeps the loop turning
    // so the events set off by the answers get handled.
    spinUntil([] { return false; }, 100);
}

// The password holds '+', '&' and '=', which must be escaped in a form-encoded body for the token
// test's formFields to read it back whole.
inline QString kDevicePassword() {
    return QStringLiteral("s3cr3t+pass&word=1");
}

// The pairing services over the fake back end, on virtual time.
class PairingFixture : public ::testing::Test {
protected:
    // The back end must start first, because its baseUrl feeds every base URL in the settings that
    // the Config registered below carries into setupDI.
    void SetUp() override {
        ASSERT_TRUE(backEnd.start());
        backEnd.password = kDevicePassword();
        // Lets a payload lookup by code "1234" succeed with 55 seconds left and the same payload
        // pair() installs.
        backEnd.payloads["1234"] = Json{{"seconds_left", 55}, {"payload", payloadJson()}};
        DeploymentSettings settings;
        settings.authBaseUrl = settings.payloadsBaseUrl = settings.terminalsBaseUrl = backEnd.baseUrl();
        settings.authPassword = kDevicePassword();
        settings.fallbackSettingsPin = QStringLiteral("0000");
        di.registerSingleton<Config>(std::make_shared<ConfigProduct>(settings));
        awaitTask(setupDI());
        // setupDI registers the real presenter, listener and marks, so each is unregistered before
        // its fake takes the slot.
        di.unregister<AlertPresenter>();
        di.registerSingleton<AlertPresenter>(presenter);
        di.unregister<BrokerListener>();
        di.registerSingleton<BrokerListener>(broker);
        di.unregister<ConnectionMarks>();
        di.registerSingleton<ConnectionMarks>(marks);
        di.unregister<RequestProgress>();
        di.unregister<RequestToasts>();
        ui = std::make_unique<RecordingRequestUi>();
        // Storage is initialised before the services whose init reads it.
        awaitTask(di.get<ToolsStorage>()->init());
        awaitTask(di.get<WrapperPackageInfo>()->init());
        awaitTask(di.get<ServiceDevice>()->init());
        awaitTask(di.get<ServiceTerminals>()->init());
    }
    void TearDown() override {
        // An alert left open holds the check that showed it; closing it lets that check end.
        presenter->closeAlerts.complete();
        // Requests are settled while the services are still registered, so late answers are
        // handled by live objects before ui and di go away.
        settle(openOnPurpose);
        ui.reset();
        // The stored token and payload are removed, so the next test's service init does not
        // restore a pairing or token from this one.
        di.get<ToolsStorage>()->remove(ServiceAuth::keyStorageAuthData);
        di.get<ToolsStorage>()->remove(ServicePayloads::keyPayload);
        di.reset();
    }

    static Json payloadJson(const QString& address = QStringLiteral("ул. Ленина, 1")) {
        return Json{
            {"connection", {{"terminal_id", "pos-term-1"}, {"component_name", "ovra-plugin"}}},
            {"terminal_info",
             {{"terminal", {{"id", "t-1"}, {"name", "Касса 1"}}},
              {"terminal_group", {{"id", "g-1"}, {"name", "Зал"}}},
              {"restaurant",
               {{"name", "Ромашка"}, {"company_name", "ООО Ромашка"}, {"address", address.toStdString()}}}}}};
    }
    // Installs the pairing payload straight into the payload service, with no request to the back
    // end; the address can be changed to test attribute building.
    void pair(const QString& address = QStringLiteral("ул. Ленина, 1")) {
        RootPayload root;
        root.secondsLeft = 1;
        root.payload = PayloadData::fromJson(payloadJson(address));
        payloads()->setData(root);
    }
    // Sets the auth data directly, so no token request is sent; tests pair it with
    // backEnd.acceptToken so the back end takes the same access token.
    void holdToken(const QString& access) {
        auth()->setAuthData(AuthData::fromJson(FakeBackEnd::tokenJson(access)));
    }

    std::shared_ptr<ServiceAuth> auth() { return di.get<ServiceAuth>(); }
    std::shared_ptr<ServicePayloads> payloads() { return di.get<ServicePayloads>(); }
    std::shared_ptr<ServiceTerminals> terminals() { return di.get<ServiceTerminals>(); }
    int count(FakeBackEnd::Route route) const { return backEnd.requestsOf(route).size(); }
    // Every line logged so far (the console output keeps the latest entries).
    static QStringList loggedLines() {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) lines << entry.lines;
        return lines;
    }
    // Lets the loop deliver the answers of requests in flight (virtual time stands still meanwhile).
    bool waitFor(FakeBackEnd::Route route, int n) {
        // Returns spinUntil's result, so a false value means fewer than n requests of that route
        // arrived before spinUntil gave up.
        return spinUntil([&] { return count(route) >= n; });
    }

    // Requests a test leaves open on purpose by the time it ends (see settle).
    int openOnPurpose = 0;
    VirtualClock clock;
    RecordingCrashReporting crashReporting;
    FakeBackEnd backEnd;
    std::shared_ptr<RecordingAlertPresenter> presenter = std::make_shared<RecordingAlertPresenter>();
    std::shared_ptr<RecordingBrokerListener> broker = std::make_shared<RecordingBrokerListener>();
    std::shared_ptr<RecordingMarks> marks = std::make_shared<RecordingMarks>();
    std::unique_ptr<RecordingRequestUi> ui;
};

// A task started now whose outcome the test inspects later (while it drives the clock).
template <class T>
struct Launched {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template <class T>
std::shared_ptr<Launched<T>> launch(Task<T> task) {
    auto out = std::make_shared<Launched<T>>();
    [](Task<T> body, std::shared_ptr<Launched<T>> state) -> Task<void> {
        try {
            state->value.emplace(co_await std::move(body));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }(std::move(task), out);
    return out;
}
