#pragma once

#include <map>

#include "support/utils/clock.h"

// Test clock: time moves only when the test advances it; due timers fire in time order, and the
// Qt event queue is drained after each, so coroutines resumed by them run before the next one.
class VirtualClock : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;

    WallTime now() const override { return wall_; }
    Monotonic monotonicNow() const override { return monotonic_; }

    void advance(std::chrono::milliseconds by);
    void setWallTime(WallTime wall) { wall_ = wall; }
    size_t pendingTimers() const { return queue_.size(); }

protected:
    void post(std::chrono::milliseconds delay, std::function<void()> fire) override;

private:
    WallTime wall_;
    Monotonic monotonic_;
    std::multimap<Monotonic, std::function<void()>> queue_;
};

// Drains posted events and deferred deletes on the current thread.
void processEvents();
