#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include "support/utils/clock.h"

template <class T = void>
using Task = QCoro::Task<T>;

// A time limit passed before the awaited work ended.
class TimeoutError : public std::runtime_error {
public:
    TimeoutError(const QString& message, std::chrono::milliseconds limit)
        : std::runtime_error(message.toStdString()), limit_(limit) {}
    std::chrono::milliseconds limit() const { return limit_; }

private:
    std::chrono::milliseconds limit_;
};

namespace async_detail {
template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct SharedState {
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
    bool done() const { return value.has_value() || error; }
};
}  // namespace async_detail

// The awaitable side of a `Completer`: any number of coroutines may await it, before or after
// it completes; each receives the same value or the same error.
template <class T = void>
class Future {
public:
    explicit Future(std::shared_ptr<async_detail::SharedState<T>> state) : state_(std::move(state)) {}

    bool isCompleted() const { return state_->done(); }

    bool await_ready() const noexcept { return state_->done(); }
    void await_suspend(std::coroutine_handle<> waiter) { state_->waiters.push_back(waiter); }
    auto await_resume() const {
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }

private:
    std::shared_ptr<async_detail::SharedState<T>> state_;
};

// A one-shot outcome that several callers await (a start in flight, a result handed in later).
// The first completion wins; later ones are ignored. Waiters resume synchronously, in the order
// in which they began to wait.
template <class T = void>
class Completer {
public:
    Completer() : state_(std::make_shared<async_detail::SharedState<T>>()) {}

    template <class... V>
    bool complete(V&&... value) {
        if (state_->done()) return false;
        if constexpr (std::is_void_v<T>) {
            static_assert(sizeof...(V) == 0);
            state_->value.emplace();
        } else {
            state_->value.emplace(std::forward<V>(value)...);
        }
        resumeWaiters();
        return true;
    }

    bool fail(std::exception_ptr error) {
        if (state_->done()) return false;
        state_->error = std::move(error);
        resumeWaiters();
        return true;
    }

    template <class E>
    bool fail(E error) {
        return fail(std::make_exception_ptr(std::move(error)));
    }

    bool isCompleted() const { return state_->done(); }
    Future<T> future() const { return Future<T>(state_); }

private:
    void resumeWaiters() {
        auto state = state_;  // a resumed waiter may drop the last completer
        auto waiters = std::move(state->waiters);
        state->waiters.clear();
        for (auto waiter : waiters) waiter.resume();
    }

    std::shared_ptr<async_detail::SharedState<T>> state_;
};

namespace async_detail {
template <class T>
Task<void> forward(Task<T> body, Completer<T> completer) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(body);
            completer.complete();
        } else {
            completer.complete(co_await std::move(body));
        }
    } catch (...) {
        completer.fail(std::current_exception());
    }
}
}  // namespace async_detail

// Awaits `body` for at most `limit`; past it fails with TimeoutError(message). The body is not
// cancelled: it runs on and its late result is dropped.
template <class T>
Task<T> withTimeout(Task<T> body, std::chrono::milliseconds limit, QString message) {
    Completer<T> outcome;
    async_detail::forward(std::move(body), outcome);
    auto timer = Clock::instance().singleShot(
        limit, [outcome, message, limit]() mutable { outcome.fail(TimeoutError(message, limit)); });
    struct CancelOnExit {
        Clock::Timer& timer;
        ~CancelOnExit() { timer.cancel(); }
    } cancelOnExit{timer};
    co_return co_await outcome.future();
}

// Calls `body` and awaits it. The function object, and with it a coroutine lambda's captures, lives
// in this frame until the body has ended, also when the caller stopped waiting (`withTimeout`).
template <class T>
Task<T> callToEnd(std::function<Task<T>()> body) {
    co_return co_await body();
}

// Waits `delay` on the process clock.
inline Task<void> sleepFor(std::chrono::milliseconds delay) {
    Completer<void> elapsed;
    auto timer = Clock::instance().singleShot(delay, [elapsed]() mutable { elapsed.complete(); });
    co_await elapsed.future();
}

// Text of an error caught as std::exception_ptr, for log lines.
inline QString errorText(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Where errors of detached tasks go; the application installs its global handler here.
void setUnhandledTaskErrorHandler(std::function<void(std::exception_ptr)> handler);
void reportUnhandledTaskError(std::exception_ptr error);

// Starts a task that nobody awaits; an error it ends with reaches the unhandled-error handler.
inline void spawn(Task<void> task) {
    [](Task<void> body) -> Task<void> {
        try {
            co_await std::move(body);
        } catch (...) {
            reportUnhandledTaskError(std::current_exception());
        }
    }(std::move(task));
}
