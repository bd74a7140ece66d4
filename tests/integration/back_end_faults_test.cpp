#include <functional>

#include "app/app_translates.h"
#include "await.h"
#include "service_dialogs_fixture.h"
#include "views/home/screen_home_model.h"

// The back end failing the calls of pairing and of the start: each ends with its defined error (the
// field's text or an error alert naming what happened), and the same steps succeed once it is healthy.
using namespace std::chrono_literals;
using Route = FakeBackEnd::Route;

namespace {

ScriptedAnswer dropped() {
    ScriptedAnswer answer;
    answer.dropConnection = true;
    return answer;
}

struct BackEndFault {
    const char* name;
    std::function<void(FakeBackEnd&, Route)> make;
    // Text of the error the failed call ends with (in the alert's debug message); empty: it succeeds.
    QString error;
    // Virtual time the failure takes (the client's own limits).
    std::chrono::milliseconds takes{0};
};

const std::vector<BackEndFault>& faults() {
    static const std::vector<BackEndFault> all = {
        {"status500",
         [](FakeBackEnd& b, Route r) {
             b.failNext(r, 1, 500, Json{{"detail", "Сервис недоступен"}});
         },
         QStringLiteral("Сервис недоступен")},
        {"status401AfterRenewal", [](FakeBackEnd& b, Route r) { b.failNext(r, 2, 401); },
         QStringLiteral("Unauthorized")},
        {"garbageBody",
         [](FakeBackEnd& b, Route r) {
             b.answerNext(r, ScriptedAnswer::text(200, "<html>502 прокси</html>", "text/html"));
         },
         QStringLiteral("JSON")},
        {"wrongShape",
         [](FakeBackEnd& b, Route r) { b.answerNext(r, ScriptedAnswer::json(200, Json::array())); },
         QStringLiteral("object")},
        // The network layer sends the request once more on a new connection.
        {"droppedOnce", [](FakeBackEnd& b, Route r) { b.answerNext(r, dropped()); }, QString()},
        {"droppedTwice",
         [](FakeBackEnd& b, Route r) {
             b.answerNext(r, dropped());
             b.answerNext(r, dropped());
         },
         QStringLiteral("HttpError [")},
        // A call without body waits for its answer under the connect limit, one with a body under the
        // receive limit: both are 30 s.
        {"noAnswer", [](FakeBackEnd& b, Route r) { b.silenceNext(r); }, QStringLiteral("timeout]: "), 31s},
        {"slowAnswer", [](FakeBackEnd& b, Route r) { b.delayNext(r, 1500ms); }, QString()},
    };
    return all;
}

class BackEndFaults : public ServiceDialogs, public ::testing::WithParamInterface<BackEndFault> {
protected:
    // Lets a failure that takes the client's own time happen.
    void letItFail(Route route) {
        if (GetParam().takes.count() == 0) return;
        // The silence is the answer to the call that arrives first.
        ASSERT_TRUE(waitFor(route, 1));
        settle(1);
        clock.advance(GetParam().takes);
        settle();
    }
};

// The start with a pairing: token, connect, subscribe. A failure of the connect shows the retrying alert,
// whose retry after 10 s finds the back end healthy.
TEST_P(BackEndFaults, HomeStartConnectsOnceTheBackEndIsHealthy) {
    pair();
    holdToken("access-0");
    backEnd.acceptToken("access-0");
    backEnd.createdTaskStatus = 1;
    GetParam().make(backEnd, Route::connect);
    ScreenHomeModel home;
    home.onFirstFrame();
    ASSERT_NO_FATAL_FAILURE(letItFail(Route::connect));
    if (GetParam().error.isEmpty()) {
        ASSERT_TRUE(waitFor(Route::createTask, 1));
        EXPECT_TRUE(presenter->alerts.empty());
        EXPECT_EQ(broker->started.size(), 1u);
        return;
    }
    ASSERT_TRUE(spinUntil([&] { return !presenter->alerts.empty(); }, kEventWaitMs));
    const AlertRequest& alert = presenter->alerts.back();
    EXPECT_TRUE(alert.debugMessage.contains(GetParam().error) || alert.title.contains(GetParam().error))
        << alert.title.toStdString() << " / " << alert.debugMessage.toStdString();
    EXPECT_TRUE(broker->started.empty());
    // A second 401 also forgot the token and the pairing (told by a toast, the start shows no default
    // errors): the retry then asks for pairing.
    if (!payloads()->rootPayload()) {
        EXPECT_FALSE(auth()->isContainsToken());
        clock.advance(10s);
        ASSERT_TRUE(waitForTop(DialogConnectModel::routeName));
        return;
    }
    const int connects = count(Route::connect);
    clock.advance(10s);
    ASSERT_TRUE(waitFor(Route::createTask, 1)) << backEnd.requestLines().join('\n').toStdString();
    EXPECT_EQ(count(Route::connect), connects + 1);
    EXPECT_EQ(broker->started.size(), 1u);
}

// Pairing by code: the payload call fails with the request's error alert and leaves the dialog ready;
// the same code then pairs.
TEST_P(BackEndFaults, PairingByCodeSucceedsOnceTheBackEndIsHealthy) {
    holdToken("access-0");
    backEnd.acceptToken("access-0");
    GetParam().make(backEnd, Route::payload);
    auto model = openConnect(false);
    model->setCode(QStringLiteral("1234"));
    model->onButtonTap();
    ASSERT_NO_FATAL_FAILURE(letItFail(Route::payload));
    if (GetParam().error.isEmpty()) {
        ASSERT_TRUE(waitForTop(WidgetAlert::routeName));
        return;
    }
    ASSERT_TRUE(spinUntil([&] { return !model->isLoading(); }, kEventWaitMs));
    ASSERT_FALSE(presenter->alerts.empty());
    const AlertRequest& alert = presenter->alerts.back();
    EXPECT_TRUE(alert.debugMessage.contains(GetParam().error) || alert.title.contains(GetParam().error))
        << alert.title.toStdString() << " / " << alert.debugMessage.toStdString();
    EXPECT_FALSE(payloads()->rootPayload());
    EXPECT_FALSE(DialogConnectModel::connectInProgress);
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "connect"}));

    if (!auth()->isContainsToken()) backEnd.acceptToken(QString());  // a fresh token is asked for
    model->onButtonTap();
    ASSERT_TRUE(waitForTop(WidgetAlert::routeName)) << backEnd.requestLines().join('\n').toStdString();
    EXPECT_TRUE(DialogConnectModel::connectInProgress);
}

INSTANTIATE_TEST_SUITE_P(Faults, BackEndFaults, ::testing::ValuesIn(faults()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
