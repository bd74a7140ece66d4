/*
 * Builds timers over an abstract post: schedule puts each callback in a shared State owned only by
 * the returned handles, and arm posts a firing closure that holds that state weakly. At each
 * firing the closure checks the state is alive and not cancelled, re-arms a periodic timer, then
 * runs the callback. instance returns the clock set by setInstance, or else a static real clock
 * that posts through QTimer.
 */
#include "support/utils/clock.h"

#include <QCoreApplication>
#include <QTimer>

struct Clock::Timer::State {
    bool cancelled = false;
    bool fired = false;
    bool repeat = false;
    std::chrono::milliseconds period{0};
    std::function<void()> callback;
};

void Clock::Timer::cancel() {
    if (!state_) return;
    state_->cancelled = true;
    state_->callback = nullptr;  // releases what the callback holds
}

bool Clock::Timer::isActive() const {
    // A single-shot timer is active until it fires or is cancelled, a periodic one until
    // cancelled; a default-made handle has no state and is never active.
    return state_ && !state_->cancelled && (state_->repeat || !state_->fired);
}

Clock::Timer Clock::singleShot(std::chrono::milliseconds delay, std::function<void()> callback) {
    return schedule(delay, std::move(callback), false);
}

Clock::Timer Clock::periodic(std::chrono::milliseconds period, std::function<void()> callback) {
    return schedule(period, std::move(callback), true);
}

Clock::Timer Clock::schedule(std::chrono::milliseconds delay, std::function<void()> callback, bool repeat) {
    auto state = std::make_shared<Timer::State>();
    state->repeat = repeat;
    state->period = delay;
    state->callback = std::move(callback);
    arm(state, delay);
    return Timer(state);
}

void Clock::arm(std::shared_ptr<Timer::State> state, std::chrono::milliseconds delay) {
    // Only the handles own the timer: once the last one is dropped the call never runs.
    post(delay, [this, weak = std::weak_ptr<Timer::State>(state)] {
        const auto state = weak.lock();
        if (!state || state->cancelled) return;
        if (state->repeat) {
            // The next firing is posted before the callback runs, so it counts from this firing; a
            // callback that cancels the timer still stops it through the cancelled check.
            arm(state, state->period);
        } else {
            state->fired = true;
        }
        auto callback = state->callback;  // the callback may cancel its own timer
        if (callback) callback();
        // A single-shot callback is released once it has run, freeing its captures while handles
        // may remain.
        if (!state->repeat) state->callback = nullptr;
    });
}

namespace {
RealClock& realClock() {
    static RealClock clock;
    return clock;
}
Clock* currentClock = nullptr;
}  // namespace

Clock& Clock::instance() {
    return currentClock ? *currentClock : realClock();
}

void Clock::setInstance(Clock* clock) {
    currentClock = clock;
}

Clock::WallTime RealClock::now() const {
    return std::chrono::system_clock::now();
}

Clock::Monotonic RealClock::monotonicNow() const {
    return std::chrono::steady_clock::now();
}

void RealClock::post(std::chrono::milliseconds delay, std::function<void()> fire) {
    // With the application object as context, Qt drops the call if that object is gone before the
    // delay ends.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(fire));
}
