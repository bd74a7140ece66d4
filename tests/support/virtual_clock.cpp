/*
 * Posted callbacks wait in a queue ordered by due time and fire only inside advance, which steps
 * both clocks to each due time before firing that callback, then to the target.
 */
#include "virtual_clock.h"

#include <QCoreApplication>
#include <QEvent>

VirtualClock::VirtualClock()
    : wall_(std::chrono::sys_days{std::chrono::year{2026} / 1 / 15} + std::chrono::hours{12}),
      monotonic_(std::chrono::hours{1000}) {
    // Becomes the process-wide clock for its lifetime; the destructor clears it.
    Clock::setInstance(this);
}

VirtualClock::~VirtualClock() {
    Clock::setInstance(nullptr);
}

void VirtualClock::post(std::chrono::milliseconds delay, std::function<void()> fire) {
    queue_.emplace(monotonic_ + delay, std::move(fire));
}

void VirtualClock::advance(std::chrono::milliseconds by) {
    const Monotonic target = monotonic_ + by;
    processEvents();
    // A due time equal to the target fires, and a callback posted by fire() that falls due within
    // the window fires in this same call.
    while (!queue_.empty() && queue_.begin()->first <= target) {
        auto due = queue_.begin()->first;
        auto fire = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        // Wall time moves by the same step as monotonic time, so the gap between them changes only
        // through setWallTime.
        wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(due - monotonic_);
        monotonic_ = due;
        fire();
        processEvents();
    }
    wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(target - monotonic_);
    monotonic_ = target;
    processEvents();
}

void processEvents() {
    // Objects queued with deleteLater are deleted here, since processEvents on its own does not
    // run DeferredDelete events outside a nested loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
