#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "support/utils/clock.h"

enum class LogLevel { trace, debug, info, warning, error, fatal };

// "[T]", "[D]", "[I]", "[W]", "[E]", "[FATAL]".
QString levelMark(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::info;
    QString message;
    std::optional<QString> error;
    Clock::WallTime time;  // creation time, microseconds
};

// What an output receives: the printed lines of one entry (one line here) and the entry itself.
struct OutputEntry {
    OutputEntry(QStringList lines = {}, LogEntry entry = {})
        : lines(std::move(lines)), entry(std::move(entry)) {}

    QStringList lines;
    LogEntry entry;
    // The message in UTF-8, made at the first call: the buffers that keep the same entry share it.
    const QByteArray& messageUtf8() const;

private:
    mutable QByteArray messageUtf8_;
};

// A log entry as the buffers keep it: the message in UTF-8 takes half the memory of the text (received
// bodies are logged whole, and a thousand of them are kept).
struct KeptLogEntry {
    LogLevel level = LogLevel::info;
    QByteArray message;
    std::optional<QString> error;
    Clock::WallTime time;

    static KeptLogEntry of(const OutputEntry& out);
    LogEntry entry() const;
};

// One receiver of log entries. Called on the UI loop, synchronously, in the logger's output order;
// an output that throws stops the delivery of that entry to the outputs after it.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void output(const OutputEntry& entry) = 0;
};
