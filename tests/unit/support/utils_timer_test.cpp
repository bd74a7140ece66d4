/*
 * Checks UtilsTimer against VirtualClock, whose time moves only when advanced by hand. A timer
 * runs from creation, first fires one period later and then every period, and passes itself to the
 * callback. cancel stops it, and start restarts the period from the current time. Destroying the
 * timer, even from inside its own callback, stops further ticks.
 */
#include "support/utils/utils_timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {

TEST(UtilsTimer, FirstTickOnePeriodAfterCreationThenEveryPeriod) {
    VirtualClock clock;
    int ticks = 0;
    UtilsTimer timer(5s, [&ticks](UtilsTimer&) { ++ticks; });
    EXPECT_TRUE(timer.isActive());
    clock.advance(4999ms);
    EXPECT_EQ(ticks, 0);
    clock.advance(1ms);
    EXPECT_EQ(ticks, 1);
    clock.advance(10s);
    // Ticks at 5 s, 10 s and 15 s make three.
    EXPECT_EQ(ticks, 3);
}

TEST(UtilsTimer, CallbackCancelsAndStartRestartsFromNow) {
    VirtualClock clock;
    int ticks = 0;
    UtilsTimer timer(1s, [&ticks](UtilsTimer& self) {
        ++ticks;
        if (ticks == 2) self.cancel();
    });
    clock.advance(5s);
    // Ticks come at 1 s and 2 s; the second one cancels, so 3 s to 5 s pass without ticks.
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.isActive());

    clock.advance(500ms);
    // Started at 5.5 s, the next tick is due at 6.5 s.
    timer.start();
    clock.advance(999ms);
    EXPECT_EQ(ticks, 2);
    clock.advance(1ms);
    EXPECT_EQ(ticks, 3);
}

TEST(UtilsTimer, StartWhileRunningRestartsThePeriod) {
    VirtualClock clock;
    int ticks = 0;
    UtilsTimer timer(1s, [&ticks](UtilsTimer&) { ++ticks; });
    clock.advance(800ms);
    timer.start();
    clock.advance(800ms);
    // The restart at 800 ms moves the due time to 1800 ms, so the original 1 s deadline passes
    // with no tick.
    EXPECT_EQ(ticks, 0);
    clock.advance(200ms);
    EXPECT_EQ(ticks, 1);
}

TEST(UtilsTimer, DestroyedTimerNeverTicks) {
    VirtualClock clock;
    int ticks = 0;
    auto timer = std::make_unique<UtilsTimer>(1s, [&ticks](UtilsTimer&) { ++ticks; });
    timer.reset();
    clock.advance(3s);
    EXPECT_EQ(ticks, 0);
}

TEST(UtilsTimer, CallbackMayDestroyItsTimer) {
    VirtualClock clock;
    int ticks = 0;
    std::unique_ptr<UtilsTimer> timer;
    timer = std::make_unique<UtilsTimer>(1s, [&](UtilsTimer&) {
        ++ticks;
        // Resetting the unique_ptr inside the callback destroys the running timer, so no later
        // tick follows.
        timer.reset();
    });
    clock.advance(3s);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
