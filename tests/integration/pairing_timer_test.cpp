/*
 * Exercises the subscription renewal timer and the home screen's start-up over the fixture. Each
 * test begins paired, holding an accepted token, and already connected. tick() advances the
 * virtual clock and then settles the requests the fired check sent. setWallTime places a check at
 * an exact distance from the last subscription. The tests pin down the renewal window and its
 * shortening by the context's session expiry, the retry pace after creation errors and the alert
 * that ends it, and the home model's choice between connecting and asking for pairing.
 */
#include <QRegularExpression>

#include "app/app_translates.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/services/service_app_context.h"
#include "pairing_fixture.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/home/screen_home_model.h"
#include "views/views_setup.h"

using namespace std::chrono_literals;
using Route = FakeBackEnd::Route;

class PairingTimer : public PairingFixture {
protected:
    // The fixture's SetUp runs after views are set up, and the connect sent here means every test
    // starts with one connect already recorded.
    void SetUp() override {
        setupViews();  // the connect dialog's route
        PairingFixture::SetUp();
        pair();
        holdToken("access-0");
        backEnd.acceptToken("access-0");
        awaitTask(terminals()->sendConnect());
    }
    // Confirmed at creation, so a renewal is one POST.
    void confirmSubscription() {
        // Status 1 at creation confirms without polling, so each renewal is a single POST.
        backEnd.createdTaskStatus = 1;
        awaitTask(terminals()->sendSubscribe());
    }
    // Fires the timer check due in `by` and lets its requests finish.
    void tick(std::chrono::milliseconds by) {
        clock.advance(by);
        settle();
    }
};

TEST_F(PairingTimer, RenewsAfterTheDefault180MinutesOnly) {
    confirmSubscription();
    ASSERT_EQ(count(Route::createTask), 1);
    const auto last = *terminals()->lastSubscribedAt;
    // The 60 s taken off is added back by the tick, so the check runs 179 minutes after the last
    // subscription, just inside the window, and nothing is sent.
    clock.setWallTime(last + 179min - 60s);
    tick(60s);
    EXPECT_EQ(count(Route::createTask), 1);
    EXPECT_TRUE(terminals()->isSubscriptionTimerRunning());
    // The same arithmetic puts this check at 180 min 1 s, past the window, so one renewal is sent
    // and marked as a success from "таймер".
    clock.setWallTime(last + 180min + 1s - 60s);
    tick(60s);
    EXPECT_EQ(count(Route::createTask), 2);
    EXPECT_EQ(marks->marks.last(), "success таймер");
    EXPECT_TRUE(terminals()->isSubscriptionTimerRunning());
}

TEST_F(PairingTimer, SessionExpiryOfTheContextShortensTheWindow) {
    // With 30 minutes in the context, a check at 30 min 1 s renews. With 0 or -5 the window is not
    // shortened, so the same check sends nothing.
    for (const auto& [minutes, renewsAt31] :
         std::vector<std::pair<int, bool>>{{30, true}, {0, false}, {-5, false}}) {
        SCOPED_TRACE(minutes);
        di.get<ServiceAppContext>()->setContext(
            AppContext::fromJson(Json{{"settings", {{"session_expiration_time_minutes", minutes}}}}));
        confirmSubscription();
        const int before = count(Route::createTask);
        clock.setWallTime(*terminals()->lastSubscribedAt + 30min + 1s - 60s);
        tick(60s);
        EXPECT_EQ(count(Route::createTask), before + (renewsAt31 ? 1 : 0));
    }
}

TEST_F(PairingTimer, CreationErrorsRetryEvery300SecondsThenOneAlertAfter60Minutes) {
    presenter->autoTap = false;
    // 100 failing answers are queued, more than the 13 creations this test makes.
    backEnd.failNext(Route::createTask, 100, 500, Json{{"detail", "Сбой"}});
    terminals()->startSubscriptionTimer();
    tick(60s);  // first failing check
    ASSERT_EQ(count(Route::createTask), 1);
    EXPECT_TRUE(terminals()->firstTimerErrorAt);
    EXPECT_FALSE(
        loggedLines()
            .filter("Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[0] "
                    "лимитМинут[60]")
            .isEmpty());
    // Each retry comes 300 s after the last: nothing at 299 s, a request at 300 s. After eleven
    // retries there are 12 requests, 55 minutes after the first error, which the log line below
    // shows.
    for (int retry = 1; retry <= 11; ++retry) {
        tick(299s);
        EXPECT_EQ(count(Route::createTask), retry);
        tick(1s);
        EXPECT_EQ(count(Route::createTask), retry + 1);
    }
    EXPECT_TRUE(presenter->alerts.empty());
    // The 13th failure comes at 60 minutes after the first error, which reaches the limit, so a
    // single alert with a repeat button and no cancel is shown instead of another retry.
    tick(300s);  // 60 minutes after the first error
    EXPECT_EQ(count(Route::createTask), 13);
    ASSERT_EQ(presenter->alerts.size(), 1u);
    EXPECT_EQ(presenter->alerts[0].title, AppTranslates::errorUnknown.toString());
    EXPECT_EQ(presenter->alerts[0].buttonText, AppTranslates::alertRepeat.toString());
    EXPECT_FALSE(presenter->alerts[0].isCancelable);
    EXPECT_TRUE(presenter->alerts[0].debugMessage.contains("Сбой"))
        << presenter->alerts[0].debugMessage.toStdString();
    EXPECT_TRUE(terminals()->isErrorPopupShown);
    EXPECT_FALSE(loggedLines()
                     .filter("Ошибка _onSubscriptionTimerFire не устранена за [60] минут, показываем popup")
                     .isEmpty());
    EXPECT_FALSE(loggedLines().filter("elapsedМинут[55] лимитМинут[60]").isEmpty());
    // While the alert is open nothing is scheduled.
    tick(30min);
    EXPECT_EQ(count(Route::createTask), 13);
    EXPECT_EQ(presenter->alerts.size(), 1u);
    // Each of the 13 failures leaves its own error mark.
    EXPECT_EQ(marks->marks.filter(QRegularExpression("^error исключение_колбэка_таймера ")).size(), 13);
}

TEST_F(PairingTimer, ATimerCheckWithoutConfirmationRestartsTheMinuteTimer) {
    backEnd.taskStatuses = {0};
    terminals()->startSubscriptionTimer();
    // The first check comes 60 s after start and creates the task; its three polls at 20 s each
    // stay pending, so it fails.
    tick(60s);
    for (int poll = 1; poll <= 3; ++poll) {
        tick(20s);
        ASSERT_TRUE(waitFor(Route::getTask, poll));
    }
    settle();
    EXPECT_EQ(count(Route::getTask), 3);
    EXPECT_TRUE(terminals()->isSubscriptionTimerRunning());
    // The failed check leaves the minute timer running, so a second task is created 60 s later,
    // and its own three polls bring the total to 6.
    tick(60s);
    EXPECT_EQ(count(Route::createTask), 2);
    // The new check polls in its turn; its polling runs out before the test ends.
    for (int poll = 1; poll <= 3; ++poll) tick(20s);
    EXPECT_EQ(count(Route::getTask), 6);
}

TEST_F(PairingTimer, ClearStopsTheTimerAndKeepsTheTerminalId) {
    const QString id = terminals()->localTerminalId;
    terminals()->startSubscriptionTimer();
    // clear() drops the connect data and stops the timer, so 10 minutes bring no task, while the
    // terminal id survives.
    terminals()->clear();
    EXPECT_FALSE(terminals()->connectData);
    EXPECT_FALSE(terminals()->isSubscriptionTimerRunning());
    tick(10min);
    EXPECT_EQ(count(Route::createTask), 0);
    EXPECT_EQ(terminals()->localTerminalId, id);
}

TEST_F(PairingTimer, HomeStartConnectsAndSubscribesOrAsksForPairing) {
    // The log of requests and the token are cleared, so the model's start must fetch a token
    // again.
    backEnd.peer.clearRequests();
    auth()->clear();
    backEnd.createdTaskStatus = 1;
    auto debug = di.get<ServiceZarvinDebug>();
    debug->setDebugEnabled(true);
    debug->setUseInstallationSource();
    ASSERT_TRUE(debug->isDebugEnabled());
    {
        ScreenHomeModel home;
        // Constructing the home model turns debug off.
        EXPECT_FALSE(debug->isDebugEnabled());
        awaitTask(home.checkConfig());
    }
    // A paired start sends exactly token, connect and task creation, and shows no connect dialog.
    EXPECT_EQ(backEnd.requestLines().size(), 3);
    EXPECT_EQ(count(Route::token), 1);
    EXPECT_EQ(count(Route::connect), 1);
    EXPECT_EQ(count(Route::createTask), 1);
    EXPECT_TRUE(presenter->connectDialogs.empty());

    // Once the pairing is cleared, checkConfig pushes the connect dialog on the replaced navigator
    // instead of sending any request.
    payloads()->clear();
    auto navigator = std::make_shared<ToolsNavigator>();
    di.unregister<ToolsNavigator>();
    di.registerSingleton<ToolsNavigator>(navigator);
    navigator->pushRoute(ToolsRoute::Spec{});
    ScreenHomeModel unpaired;
    awaitTask(unpaired.checkConfig());
    // The connect dialog, not cancellable: the back action leaves it open.
    ASSERT_EQ(navigator->count(), 2);
    EXPECT_EQ(navigator->top()->name(), DialogConnectModel::routeName);
    // back() reports true, but the dialog cannot be cancelled, so the route count stays at 2.
    EXPECT_TRUE(navigator->back(navigator->top()));
    EXPECT_EQ(navigator->count(), 2);
    EXPECT_EQ(backEnd.requestLines().size(), 3);
}

TEST_F(PairingTimer, HomeRetriesAFailedTokenAfterTenSeconds) {
    backEnd.peer.clearRequests();
    auth()->clear();
    // Only the first token request fails, with 503; it shows one error alert and reports the
    // exception.
    backEnd.failNext(Route::token, 1, 503, Json{{"detail", "Недоступен"}});
    ScreenHomeModel home;
    home.onFirstFrame();
    ASSERT_TRUE(spinUntil([&] { return !presenter->alerts.empty(); }));
    EXPECT_EQ(presenter->alerts[0].title, AppTranslates::errorUnknown.toString());
    EXPECT_EQ(crashReporting.exceptions.size() >= 1, true);
    EXPECT_EQ(count(Route::token), 1);
    // The retry comes 10 s after the failure: nothing at 9 s. At 10 s the token, connect and task
    // creation follow, and no second alert is shown.
    tick(9s);
    EXPECT_EQ(count(Route::token), 1);
    backEnd.createdTaskStatus = 1;
    tick(1s);
    ASSERT_TRUE(waitFor(Route::createTask, 1));
    EXPECT_EQ(count(Route::token), 2);
    EXPECT_EQ(count(Route::connect), 1);
    EXPECT_EQ(presenter->alerts.size(), 1u);
}
