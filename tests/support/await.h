#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "support/utils/async.h"

// Handles the events that come within `ms`, sleeping while none does. (processEvents with a time
// limit never sleeps: a wait built on it keeps a core busy.)
inline void handleEventsFor(int ms) {
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, [] {});
    wait.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs the loop until the task ends and returns its value or rethrows its error. (QCoro::waitFor
// never returns when the task throws.) Gives up after `limit` of real time.
template <class T>
T awaitTask(Task<T> task, int limitMs = 30000) {
    Completer<T> outcome;
    async_detail::forward(std::move(task), outcome);
    QElapsedTimer waited;
    waited.start();
    while (!outcome.isCompleted()) {
        if (waited.elapsed() > limitMs) throw std::runtime_error("awaitTask: the task did not end in time");
        handleEventsFor(50);
    }
    auto future = outcome.future();
    return [](Future<T> f) -> T {
        if constexpr (std::is_void_v<T>) {
            f.await_resume();
        } else {
            return f.await_resume();
        }
    }(future);
}

// How long a test waits for an event before it fails. Only a failure takes this long, and a busy
// machine may take many times as long as a quiet one.
constexpr int kEventWaitMs = 120000;

// Runs the loop until `condition` holds; false when `limitMs` of real time passed first.
inline bool spinUntil(const std::function<bool()>& condition, int limitMs = kEventWaitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() >= limitMs) return false;
        handleEventsFor(20);
    }
    return true;
}
