#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

#include "support/utils/async.h"

// The log of the start: lines time-stamped with the milliseconds since the process began, to the
// debug output and, when usable, to standard output. It works before the locator and the logger
// exist, so it does not use them.
class BootLogger {
public:
    using Limit = std::optional<std::chrono::milliseconds>;

    static BootLogger& instance();

    void start();
    void log(const QString& message);

    // Runs one named step: STEP_BEGIN, then STEP_OK or STEP_FAIL with STACK. A failure is raised
    // again unless `continueOnError`, in which case the result is none (false for void steps).
    // A time-out fails the step without cancelling the body.
    template <class T>
    Task<std::optional<T>> step(QString name, std::function<Task<T>()> body, Limit limit = {},
                                bool continueOnError = false) {
        auto value = std::make_shared<std::optional<T>>();
        const bool ok = co_await step(
            std::move(name), [body = std::move(body), value]() -> Task<void> { *value = co_await body(); },
            limit, continueOnError);
        co_return ok ? std::move(*value) : std::nullopt;
    }
    Task<bool> step(QString name, std::function<Task<void>()> body, Limit limit = {},
                    bool continueOnError = false);

    // Returns the monotonic start of the step, from which `end` measures its duration.
    std::chrono::steady_clock::time_point begin(const QString& name);
    void end(const QString& name, std::chrono::steady_clock::time_point startedAt, bool ok,
             const QString& error = {}, const QString& stack = {});

    void markHungHint();

    // "1", or "true" in any letter case.
    static bool envFlag(const char* name);

    std::optional<QString> currentStep() const { return currentStep_; }

    // Tests replace where standard-output lines go; the writer returns false on a failed write.
    void setStdoutWriterForTesting(std::function<bool(const QByteArray&)> writer);
    void resetForTesting();

private:
    BootLogger();
    void ensureConsole();
    bool canWriteStdout();

    QElapsedTimer stopwatch_;
    std::optional<QString> currentStep_;
    std::optional<QDateTime> currentStepStartedAt_;
    bool consoleEnsured_ = false;
    std::optional<bool> stdoutWritable_;
    std::function<bool(const QByteArray&)> stdoutWriter_;
};
