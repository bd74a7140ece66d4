#pragma once

#include <chrono>
#include <functional>
#include <tuple>

#include "support/utils/clock.h"

// Restartable periodic timer for screens. It starts when created: the first tick comes one period
// later. The callback receives the timer, so that it may cancel it. The owner cancels it (or drops
// it) when disposed.
class UtilsTimer {
public:
    using Callback = std::function<void(UtilsTimer&)>;
    // What `di` passes to the factory: `di.get<UtilsTimer>(5s, [](UtilsTimer&) {...})`.
    using FactoryParameters = std::tuple<std::chrono::milliseconds, Callback>;

    UtilsTimer(std::chrono::milliseconds period, Callback callback);
    ~UtilsTimer();
    UtilsTimer(const UtilsTimer&) = delete;
    UtilsTimer& operator=(const UtilsTimer&) = delete;

    // Cancels a running timer, then ticks every period from now.
    void start();
    // Stops ticking; `start` may run it again.
    void cancel();
    bool isActive() const { return timer_.isActive(); }
    std::chrono::milliseconds period() const { return period_; }

private:
    std::chrono::milliseconds period_;
    Callback callback_;
    Clock::Timer timer_;
};
