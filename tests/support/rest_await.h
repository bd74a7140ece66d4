#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "support/utils/async.h"

// Runs the Qt loop until `task` ends (at most `limitMs` of real time) and returns its value; its
// error is rethrown. For tests that talk to a peer on loopback.
template <class T>
T awaitTask(Task<T> task, int limitMs = 5000) {
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };
    auto outcome = std::make_shared<Outcome>();
    [](Task<T> body, std::shared_ptr<Outcome> out) -> Task<void> {
        try {
            out->value.emplace(co_await std::move(body));
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), outcome);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!outcome->done && elapsed.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    if (!outcome->done) throw std::runtime_error("awaitTask: the task did not end in time");
    if (outcome->error) std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

// Runs the Qt loop until `condition` holds (at most `limitMs` of real time).
inline bool spinUntil(const std::function<bool()>& condition, int limitMs = 5000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() >= limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}
