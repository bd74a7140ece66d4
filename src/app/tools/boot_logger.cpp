/*
 * Writes time-stamped boot lines to the debug output and, when standard output is usable, straight
 * to file descriptor 1, and wraps boot steps: begin records the current step for markHungHint, the
 * body runs with an optional time limit, and end logs the outcome and clears the step. Whether
 * standard output is usable is checked once, and turns false after the first failed write.
 */
#include "app/tools/boot_logger.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>
#include <csignal>
#include <cstdlib>

#include "support/utils/stack_trace.h"

namespace {
// Writes all bytes, resuming after partial writes and EINTR interruptions; an error or a zero-byte
// write returns false.
bool writeToFd1(const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += n;
    }
    return true;
}
}  // namespace

BootLogger::BootLogger() : stdoutWriter_(writeToFd1) {
    stopwatch_.start();
    // A closed pipe on standard output must be a failed write, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
}

BootLogger& BootLogger::instance() {
    static BootLogger logger;
    return logger;
}

void BootLogger::start() {
    ensureConsole();
    log(QStringLiteral("BOOT_START"));
}

void BootLogger::log(const QString& message) {
    ensureConsole();
    // For example "[BOOT +125ms] BOOT_START", timed by the stopwatch started in the constructor.
    const QString line = QStringLiteral("[BOOT +%1ms] %2").arg(stopwatch_.elapsed()).arg(message);
    qDebug().noquote() << line;
    // One failed write turns standard output off for good, so later lines go to the debug output
    // only.
    if (canWriteStdout() && !stdoutWriter_((line + QLatin1Char('\n')).toUtf8())) stdoutWritable_ = false;
}

bool BootLogger::envFlag(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value == QLatin1String("1") || value.toLower() == QLatin1String("true");
}

// A console window exists only on Windows; here the request changes nothing.
void BootLogger::ensureConsole() {
    if (consoleEnsured_) return;
    consoleEnsured_ = true;
}

bool BootLogger::canWriteStdout() {
    // Decided once: the first call fixes the answer until resetForTesting.
    if (stdoutWritable_) return *stdoutWritable_;
    bool writable = envFlag("BOOT_LOGGER_CAPTURE");
    if (!writable) {
        struct stat info {};
        // A file, terminal, pipe or socket counts as writable; a closed descriptor fails fstat.
        writable = ::fstat(STDOUT_FILENO, &info) == 0 && (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) ||
                                                          S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
    }
    stdoutWritable_ = writable;
    return writable;
}

std::chrono::steady_clock::time_point BootLogger::begin(const QString& name) {
    currentStep_ = name;
    // The wall-clock start is only for HUNG_HINT; durations use the returned steady-clock point.
    currentStepStartedAt_ = QDateTime::currentDateTime();
    log(QStringLiteral("STEP_BEGIN ") + name);
    return std::chrono::steady_clock::now();
}

void BootLogger::end(const QString& name, std::chrono::steady_clock::time_point startedAt, bool ok,
                     const QString& error, const QString& stack) {
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt)
            .count();
    if (ok) {
        log(QStringLiteral("STEP_OK %1 took=%2ms").arg(name).arg(took));
    } else {
        log(QStringLiteral("STEP_FAIL %1 took=%2ms error=%3").arg(name).arg(took).arg(error));
        log(QStringLiteral("STACK %1\n%2").arg(name, stack));
    }
    // When another step began since, it stays recorded as current.
    if (currentStep_ == name) {
        currentStep_.reset();
        currentStepStartedAt_.reset();
    }
}

void BootLogger::markHungHint() {
    // Outside any step there is nothing to hint at.
    if (!currentStep_) return;
    log(QStringLiteral("HUNG_HINT current_step=%1 started_at=%2")
            .arg(*currentStep_, currentStepStartedAt_->toString(Qt::ISODateWithMs)));
}

Task<bool> BootLogger::step(QString name, std::function<Task<void>()> body, Limit limit,
                            bool continueOnError) {
    const auto startedAt = begin(name);
    std::exception_ptr failure;
    QString stack;
    try {
        if (limit) {
            // Past the limit the body runs on, and keeps its captures until it ends.
            co_await withTimeout(callToEnd(std::move(body)), *limit,
                                 QStringLiteral("Boot step timed out: ") + name);
        } else {
            co_await body();
        }
    } catch (...) {
        // The stack is taken inside the handler, while the failure is still being handled.
        failure = std::current_exception();
        stack = stackTraceText();
    }
    if (!failure) {
        end(name, startedAt, true);
        co_return true;
    }
    end(name, startedAt, false, errorText(failure), stack);
    // The failure is logged before it is raised again.
    if (!continueOnError) std::rethrow_exception(failure);
    log(QStringLiteral("STEP_CONTINUE_AFTER_ERROR ") + name);
    co_return false;
}

void BootLogger::setStdoutWriterForTesting(std::function<bool(const QByteArray&)> writer) {
    stdoutWriter_ = std::move(writer);
    // Marking output writable skips the fstat check, so the test writer receives every line.
    stdoutWritable_ = true;
}

void BootLogger::resetForTesting() {
    stdoutWriter_ = writeToFd1;
    stdoutWritable_.reset();
    currentStep_.reset();
    currentStepStartedAt_.reset();
}
