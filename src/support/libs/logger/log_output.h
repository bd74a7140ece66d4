#pragma once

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
    QStringList lines;
    LogEntry entry;
};

// One receiver of log entries. Called on the UI loop, synchronously, in the logger's output order;
// an output that throws stops the delivery of that entry to the outputs after it.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void output(const OutputEntry& entry) = 0;
};
