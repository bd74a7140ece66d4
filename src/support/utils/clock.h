#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Source of "now" and of timers. Production code takes time only from here, so that tests can run
// long timers (20 s polls, 300 s retries, 30-minute windows) on virtual time.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;  // microsecond resolution
    using Monotonic = std::chrono::steady_clock::time_point;

    // Handle of one scheduled call; cancelling it, or dropping every copy of it, keeps the call from
    // running and releases the callback. Keep it as long as the call must happen.
    class Timer {
    public:
        Timer() = default;
        void cancel();
        bool isActive() const;

        struct State;

    private:
        friend class Clock;
        explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    virtual ~Clock() = default;
    virtual WallTime now() const = 0;
    virtual Monotonic monotonicNow() const = 0;

    // Runs `callback` once after `delay` on the UI loop.
    [[nodiscard]] Timer singleShot(std::chrono::milliseconds delay, std::function<void()> callback);
    // Runs `callback` every `period`, the first time one period from now.
    [[nodiscard]] Timer periodic(std::chrono::milliseconds period, std::function<void()> callback);

    static Clock& instance();
    // Replaces the process clock (tests); nullptr restores the real one.
    static void setInstance(Clock* clock);

protected:
    // Implementations call `fire` once after `delay` on the UI loop; `fire` checks cancellation itself.
    virtual void post(std::chrono::milliseconds delay, std::function<void()> fire) = 0;

private:
    Timer schedule(std::chrono::milliseconds delay, std::function<void()> callback, bool repeat);
    void arm(std::shared_ptr<Timer::State> state, std::chrono::milliseconds delay);
};

// The real clock: system time and QTimer.
class RealClock : public Clock {
public:
    WallTime now() const override;
    Monotonic monotonicNow() const override;

protected:
    void post(std::chrono::milliseconds delay, std::function<void()> fire) override;
};
