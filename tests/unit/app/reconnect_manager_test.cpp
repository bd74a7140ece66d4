/*
 * Tests ServiceReconnectManager's debounce, retry back-off, step timeout and pairing checks by
 * feeding it fake steps and a virtual clock. The fixture builds the manager from a Steps set of
 * lambdas. These lambdas append to `log` and read the fixture's fields (`paired`, `listening`,
 * `failures`). Two optional Completer gates can hold sendConnect or subscribe in the middle of a
 * run. Time moves only through clock.advance, so every timer fires at an exact point the test
 * chooses. Runs are counted by their "stop" entries, health counters come from the DI-registered
 * ServiceConnectionHealth, and log lines are read back from the console output cache.
 */
#include <gtest/gtest.h>

#include <deque>

#include "app/services/service_connection_health.h"
#include "app/services/service_reconnect_manager.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "virtual_clock.h"

namespace {

using namespace std::chrono_literals;

class ReconnectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears singletons from an earlier test, so the health counters checked in the back-off
        // test start from zero.
        di.reset();
        registerLogger(false);
        di.registerLazySingleton<ServiceConnectionHealth>(
            [] { return std::make_shared<ServiceConnectionHealth>(); });
        // Each step records its name in `log`, so tests can compare both the call order and the
        // reason passed to subscribe.
        ServiceReconnectManager::Steps steps;
        steps.isPaired = [this] { return paired; };
        steps.stopListen = [this]() -> Task<void> {
            log.push_back(QStringLiteral("stop"));
            co_return;
        };
        steps.sendConnect = [this]() -> Task<void> {
            log.push_back(QStringLiteral("connect"));
            // While a gate is set, connect suspends until the test completes it, which keeps the
            // run in progress.
            if (connectGate) co_await connectGate->future();
            // A true front entry makes this run's connect throw, and a false entry is consumed and
            // the connect succeeds. An empty deque always succeeds. For example, {true, false}
            // gives one failed run and then one successful run.
            if (!failures.empty() && failures.front()) {
                failures.pop_front();
                throw std::runtime_error("connect refused");
            }
            if (!failures.empty()) failures.pop_front();
            listening = true;  // the listener's start registered a consumer
        };
        steps.subscribe = [this](QString reason) -> Task<void> {
            log.push_back(QStringLiteral("subscribe ") + reason);
            if (subscribeGate) co_await subscribeGate->future();
            // Paired is read after the gate, so unpairing while subscribe is held makes that run
            // fail.
            if (!paired) throw std::logic_error("sendSubscribe вернул null");
        };
        steps.setReconnectInProgress = [this](bool value) { inProgress = value; };
        steps.isListening = [this] { return listening; };
        manager = std::make_shared<ServiceReconnectManager>(steps);
    }
    void TearDown() override {
        // A step still held ends, so that no coroutine is left waiting.
        for (auto* gate : {&connectGate, &subscribeGate}) {
            if (*gate) gate->value().complete();
        }
        manager.reset();
        di.reset();
    }
    // Every run starts with stopListen, so each "stop" entry marks one run.
    int runs() const { return static_cast<int>(std::count(log.begin(), log.end(), QStringLiteral("stop"))); }
    // Substring search over every cached console line, so a test can match only the part of a
    // message it cares about.
    static bool logged(const QString& text) {
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            for (const auto& line : entry.lines) {
                if (line.contains(text)) return true;
            }
        }
        return false;
    }

    VirtualClock clock;
    std::shared_ptr<ServiceReconnectManager> manager;
    bool paired = true;
    bool inProgress = false;
    bool listening = false;
    std::deque<bool> failures;  // per run: true fails its connect step
    std::optional<Completer<void>> connectGate;
    std::optional<Completer<void>> subscribeGate;
    QStringList log;
};

// Each request restarts the 2 s window. The last request comes at 800 ms, so nothing runs 1999 ms
// after it and one run follows 1 ms later. That run uses the reason of the last request.
TEST_F(ReconnectManagerTest, RequestsWithinTwoSecondsGiveOneRunUnderTheLastReason) {
    manager->requestFullReconnect(QStringLiteral("rabbit_consumer_error"));
    clock.advance(400ms);
    manager->requestFullReconnect(QStringLiteral("rabbit_queue_setup_error"));
    clock.advance(400ms);
    manager->requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
    clock.advance(1999ms);
    EXPECT_EQ(runs(), 0);
    clock.advance(1ms);
    EXPECT_EQ(log, (QStringList{"stop", "connect", "subscribe rabbit_consumer_done"}));
    EXPECT_FALSE(inProgress);
    EXPECT_FALSE(manager->isRunning);
    EXPECT_TRUE(
        logged(QStringLiteral("ServiceReconnectManager[rabbit_consumer_done]: полный реконнект успешен")));
}

TEST_F(ReconnectManagerTest, UnpairedRequestIsSkipped) {
    paired = false;
    // Ten seconds is well past the debounce, so no run means the request was dropped, not delayed.
    manager->requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
    clock.advance(10s);
    EXPECT_EQ(runs(), 0);
    EXPECT_TRUE(logged(QStringLiteral("pluginConnectionData == null, пропускаем")));
}

// The gated first run is still inside connect, so the two further calls only set repeatQueued.
// When the gate opens, one repeat is armed through the 2 s debounce and takes the last reason,
// "b".
TEST_F(ReconnectManagerTest, RequestDuringARunQueuesOneDebouncedRepeat) {
    connectGate.emplace();
    manager->runFullReconnect(QStringLiteral("таймер"));
    EXPECT_TRUE(inProgress);
    manager->runFullReconnect(QStringLiteral("a"));
    manager->runFullReconnect(QStringLiteral("b"));
    EXPECT_TRUE(manager->repeatQueued);
    connectGate->complete();
    connectGate.reset();
    // A zero advance lets the continuation of the completed connect step run.
    clock.advance(0ms);
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(manager->debounceTimer.has_value());
    clock.advance(1999ms);
    EXPECT_EQ(runs(), 1);
    clock.advance(1ms);
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(log.last(), QStringLiteral("subscribe b"));
    EXPECT_FALSE(manager->repeatQueued);
}

// Nine failures, then one success, then one failure. Retry delays double from 2 s and are capped
// at 60 s from the sixth retry on, because 2^6 = 64 exceeds the cap. Each iteration checks that
// there is no run 1 ms before the delay and one run at it.
TEST_F(ReconnectManagerTest, BackOffDoublesUpTo60sAndASuccessResetsIt) {
    failures.assign(9, true);
    failures.push_back(false);  // the 10th run succeeds
    failures.push_back(true);
    manager->runFullReconnect(QStringLiteral("rabbit_consumer_done"));
    const std::vector<int> expected = {2, 4, 8, 16, 32, 60, 60, 60, 60};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runs(), static_cast<int>(i) + 1);
        clock.advance(std::chrono::seconds(expected[i]) - 1ms);
        EXPECT_EQ(runs(), static_cast<int>(i) + 1) << "retry " << i + 1 << " came early";
        clock.advance(1ms);
    }
    EXPECT_EQ(runs(), 10);
    EXPECT_EQ(manager->attempt, 0);
    EXPECT_EQ(di.get<ServiceConnectionHealth>()->reconnectFailures, 9);
    EXPECT_EQ(di.get<ServiceConnectionHealth>()->reconnectsScheduled, 9);
    EXPECT_TRUE(logged(QStringLiteral("планируем повтор attempt[6] delaySec[60]")));
    // After the success the next failure starts again at 2 s.
    manager->runFullReconnect(QStringLiteral("таймер"));
    EXPECT_EQ(manager->attempt, 1);
    clock.advance(2s);
    EXPECT_EQ(runs(), 12);
}

// The connect gate is never opened, so within 75 s the step times out. The run ends failed with
// attempt 1 and a retry is scheduled.
TEST_F(ReconnectManagerTest, StepTimeoutFailsTheRunAndSchedulesARetry) {
    connectGate.emplace();
    manager->runFullReconnect(QStringLiteral("таймер"));
    clock.advance(75s);
    EXPECT_FALSE(manager->isRunning);
    EXPECT_EQ(manager->attempt, 1);
    EXPECT_TRUE(logged(QStringLiteral("ServiceReconnectManager[таймер]: таймаут шага[sendConnect]")));
    // The timed-out step runs on; it ends before the test does.
    connectGate->complete();
    // Lets the released connect step finish before TearDown.
    processEvents();
}

// One failure arms a retry. cancelPending drops the retry, so nothing runs over the next 120 s.
// The count stays at 1, so the next failure is attempt 2 with a 4 s delay.
TEST_F(ReconnectManagerTest, CancelPendingKeepsTheAttemptCount) {
    failures.assign(3, true);
    manager->runFullReconnect(QStringLiteral("таймер"));
    EXPECT_TRUE(manager->retryTimer.has_value());
    manager->cancelPending();
    clock.advance(120s);
    EXPECT_EQ(runs(), 1);
    manager->runFullReconnect(QStringLiteral("таймер"));
    EXPECT_EQ(manager->attempt, 2);
    EXPECT_TRUE(logged(QStringLiteral("attempt[2] delaySec[4]")));
}

// Unpairing while a run goes: the run ends failing (nothing to subscribe), and neither its retry nor any
// later run starts while unpaired, so the listener is left alone.
TEST_F(ReconnectManagerTest, NoRunWhileUnpairedWhateverTheRoad) {
    // Subscribe is held while pairing is turned off. On release, subscribe throws, so the run
    // fails with attempt 1. Neither the 2 s retry nor an explicit call runs, and inProgress is
    // never set.
    subscribeGate.emplace();
    manager->runFullReconnect(QStringLiteral("rabbit_consumer_done"));
    paired = false;
    subscribeGate->complete();
    subscribeGate.reset();
    EXPECT_FALSE(manager->isRunning);
    EXPECT_EQ(manager->attempt, 1);
    clock.advance(600s);
    EXPECT_EQ(runs(), 1);
    manager->runFullReconnect(QStringLiteral("таймер"));
    EXPECT_EQ(runs(), 1);
    EXPECT_FALSE(inProgress);
    EXPECT_TRUE(
        logged(QStringLiteral("ServiceReconnectManager[таймер]: pluginConnectionData == null, пропускаем")));
}

// The listener asks for nothing while a run goes; a consumer lost after the run's connect step would be
// lost for good. After a successful run, a listener without a consumer asks again through the debounce.
TEST_F(ReconnectManagerTest, ConsumerLostDuringARunLeadsToAnotherRun) {
    // Connect sets `listening`, and the test clears it while subscribe is held. The run still
    // succeeds with attempt 0, but the manager then sees no listener and arms the debounce. The
    // second run restores listening, and no third run follows in 600 s.
    subscribeGate.emplace();
    manager->runFullReconnect(QStringLiteral("rabbit_consumer_done"));
    EXPECT_TRUE(listening);
    listening = false;  // the new consumer failed while the subscription was confirmed
    subscribeGate->complete();
    subscribeGate.reset();
    EXPECT_FALSE(manager->isRunning);
    EXPECT_EQ(manager->attempt, 0);
    EXPECT_TRUE(manager->debounceTimer.has_value());
    clock.advance(1999ms);
    EXPECT_EQ(runs(), 1);
    clock.advance(1ms);
    EXPECT_EQ(runs(), 2);
    EXPECT_TRUE(listening);
    clock.advance(600s);
    EXPECT_EQ(runs(), 2);
    EXPECT_TRUE(logged(QStringLiteral(
        "ServiceReconnectManager[rabbit_consumer_done]: после реконнекта нет активного consumer")));
}

}  // namespace
