#pragma once

#include <memory>
#include <vector>

#include "support/libs/logger/log_output.h"

class LogFilter {
public:
    virtual ~LogFilter() = default;
    virtual bool shouldLog(const LogEntry& entry) const = 0;
};

// Every entry of every level passes.
class LogFilterAll : public LogFilter {
public:
    bool shouldLog(const LogEntry&) const override { return true; }
};

class LogPrinter {
public:
    virtual ~LogPrinter() = default;
    virtual QStringList log(const LogEntry& entry) const = 0;
};

// "2024-03-05 14:07:09.123456 [I] message  ERROR: error" in local time; the last three fraction
// digits (microseconds within the millisecond) only when they are not zero.
class SupportPrinter : public LogPrinter {
public:
    QStringList log(const LogEntry& entry) const override;
    static QString timeText(Clock::WallTime time);
};

// Filter, printer and ordered outputs. Output errors never reach the caller.
class Logger {
public:
    Logger(std::shared_ptr<LogFilter> filter, std::shared_ptr<LogPrinter> printer,
           std::vector<std::shared_ptr<LogOutput>> outputs);

    void log(LogLevel level, const QString& message, std::optional<QString> error = std::nullopt);
    void info(const QString& message) { log(LogLevel::info, message); }
    void error(const QString& message, std::optional<QString> error = std::nullopt) {
        log(LogLevel::error, message, std::move(error));
    }

    const std::vector<std::shared_ptr<LogOutput>>& outputs() const { return outputs_; }

private:
    std::shared_ptr<LogFilter> filter_;
    std::shared_ptr<LogPrinter> printer_;
    std::vector<std::shared_ptr<LogOutput>> outputs_;
};
