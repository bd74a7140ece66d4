#include "support/utils/clock.h"

#include <gtest/gtest.h>

#include <memory>

#include "await.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {

// What a timer's callback holds is let go once the timer can no longer run.
struct Probe {
    int calls = 0;
    std::shared_ptr<int> captured = std::make_shared<int>(0);
    std::function<void()> callback() {
        return [this, held = captured] { ++calls; };
    }
    bool released() const { return captured.use_count() == 1; }
};

TEST(ClockTimer, DroppingEveryHandleCancelsOnVirtualTime) {
    VirtualClock clock;
    Probe dropped, droppedPeriodic, copied, replaced, kept;
    static_cast<void>(Clock::instance().singleShot(1s, dropped.callback()));
    { auto periodic = Clock::instance().periodic(1s, droppedPeriodic.callback()); }
    std::optional<Clock::Timer> copy;
    {
        auto original = Clock::instance().singleShot(1s, copied.callback());
        copy = original;  // a copy keeps the timer
    }
    auto handle = Clock::instance().singleShot(1s, replaced.callback());
    handle = Clock::instance().periodic(1s, kept.callback());  // the old timer goes with its handle

    EXPECT_TRUE(dropped.released());
    EXPECT_TRUE(droppedPeriodic.released());
    EXPECT_TRUE(replaced.released());
    EXPECT_FALSE(copied.released());
    clock.advance(3s);
    EXPECT_EQ(dropped.calls, 0);
    EXPECT_EQ(droppedPeriodic.calls, 0);
    EXPECT_EQ(replaced.calls, 0);
    EXPECT_EQ(copied.calls, 1);
    EXPECT_EQ(kept.calls, 3);
    EXPECT_TRUE(handle.isActive());
}

TEST(ClockTimer, ACallbackMayDropItsOwnHandle) {
    VirtualClock clock;
    int ticks = 0;
    std::optional<Clock::Timer> handle;
    handle = Clock::instance().periodic(1s, [&] {
        ++ticks;
        handle.reset();
    });
    clock.advance(5s);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(handle);
}

TEST(ClockTimer, DroppingEveryHandleCancelsOnTheRealClock) {
    Probe dropped, kept;
    static_cast<void>(Clock::instance().singleShot(10ms, dropped.callback()));
    auto handle = Clock::instance().singleShot(40ms, kept.callback());
    EXPECT_TRUE(dropped.released());
    // Timers of one thread fire in the order they are due: the dropped one would have come first.
    ASSERT_TRUE(spinUntil([&] { return kept.calls == 1; }));
    EXPECT_EQ(dropped.calls, 0);
    EXPECT_FALSE(handle.isActive());
}

}  // namespace
