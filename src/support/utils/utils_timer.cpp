#include "support/utils/utils_timer.h"

UtilsTimer::UtilsTimer(std::chrono::milliseconds period, Callback callback)
    : period_(period), callback_(std::move(callback)) {
    start();
}

UtilsTimer::~UtilsTimer() {
    cancel();
}

void UtilsTimer::start() {
    cancel();
    // The tick copies the callback: it may destroy this timer, and with it `callback_`.
    timer_ = Clock::instance().periodic(period_, [this] {
        const Callback callback = callback_;
        if (callback) callback(*this);
    });
}

void UtilsTimer::cancel() {
    timer_.cancel();
}
