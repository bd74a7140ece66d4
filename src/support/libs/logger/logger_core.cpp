/*
 * Turns a log call into a timestamped entry and hands it to the outputs. Logger::log stamps the
 * message with the clock's current time and asks the filter. If the entry passes, the printer
 * builds its text lines, and each output receives those lines together with the entry, in list
 * order. SupportPrinter writes the time in local time, with a per-thread cache of the part that
 * changes once a second. OutputEntry converts the message to UTF-8 once, and KeptLogEntry stores
 * that form and converts it back.
 */
#include "support/libs/logger/logger_core.h"

#include <QDebug>
#include <cstdio>
#include <ctime>

#include "support/utils/async.h"
#include "support/utils/stack_trace.h"

// The value after the switch is only reached for a value outside the listed enumerators, and it
// gives an empty mark.
QString levelMark(LogLevel level) {
    switch (level) {
        case LogLevel::trace:
            return QStringLiteral("[T]");
        case LogLevel::debug:
            return QStringLiteral("[D]");
        case LogLevel::info:
            return QStringLiteral("[I]");
        case LogLevel::warning:
            return QStringLiteral("[W]");
        case LogLevel::error:
            return QStringLiteral("[E]");
        case LogLevel::fatal:
            return QStringLiteral("[FATAL]");
    }
    return {};
}

QString SupportPrinter::timeText(Clock::WallTime time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch()).count();
    // This is floor division, so the fraction never goes negative: -1 µs gives (-1 - 999999) /
    // 1000000 = -1 second and micros = -1 + 1000000 = 999999.
    const long long seconds = sinceEpoch >= 0 ? sinceEpoch / 1000000 : (sinceEpoch - 999999) / 1000000;
    const long long micros = sinceEpoch - seconds * 1000000;

    // The date and time of day change once a second; the conversion to local time is the costly part.
    thread_local long long cachedSeconds = -1;
    thread_local char cachedPrefix[80] = {};
    // localtime_r runs only when the second differs from the cached one; the 19-character
    // "YYYY-MM-DD HH:MM:SS" prefix fits the 80-byte buffer.
    if (seconds != cachedSeconds) {
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm local{};
        localtime_r(&t, &local);
        std::snprintf(cachedPrefix, sizeof cachedPrefix, "%04d-%02d-%02d %02d:%02d:%02d",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec);
        cachedSeconds = seconds;
    }
    char text[112];
    const int millis = static_cast<int>(micros / 1000);
    const int rest = static_cast<int>(micros % 1000);
    // Example: micros 123000 gives millis 123 and rest 0, so ".123"; micros 123456 gives
    // ".123456".
    if (rest == 0) {
        std::snprintf(text, sizeof text, "%s.%03d", cachedPrefix, millis);
    } else {
        std::snprintf(text, sizeof text, "%s.%03d%03d", cachedPrefix, millis, rest);
    }
    return QString::fromLatin1(text);
}

const QByteArray& OutputEntry::messageUtf8() const {
    // The bytes are built on the first call and kept in the member, so every output asking for
    // them shares one conversion.
    if (messageUtf8_.isNull()) {
        messageUtf8_ = entry.message.toUtf8();
        // The conversion reserves three bytes a character; a kept message holds only its own.
        messageUtf8_.squeeze();
    }
    return messageUtf8_;
}

// The kept form holds UTF-8 bytes instead of the QString; entry() decodes them back when the entry
// is needed again.
KeptLogEntry KeptLogEntry::of(const OutputEntry& out) {
    return {out.entry.level, out.messageUtf8(), out.entry.error, out.entry.time};
}

LogEntry KeptLogEntry::entry() const {
    return {level, QString::fromUtf8(message), error, time};
}

QStringList SupportPrinter::log(const LogEntry& entry) const {
    QString line = timeText(entry.time);
    line += QLatin1Char(' ');
    line += levelMark(entry.level);
    line += QLatin1Char(' ');
    line += entry.message;
    // An engaged but empty error still appends the "  ERROR: " marker.
    if (entry.error) {
        line += QLatin1String("  ERROR: ");
        line += *entry.error;
    }
    return {line};
}

Logger::Logger(std::shared_ptr<LogFilter> filter, std::shared_ptr<LogPrinter> printer,
               std::vector<std::shared_ptr<LogOutput>> outputs)
    : filter_(std::move(filter)), printer_(std::move(printer)), outputs_(std::move(outputs)) {}

void Logger::log(LogLevel level, const QString& message, std::optional<QString> error) {
    // The time is taken before filtering and printing, so it marks the moment of the call.
    LogEntry entry{level, message, std::move(error), Clock::instance().now()};
    try {
        if (!filter_->shouldLog(entry)) return;
        // A braced initializer evaluates left to right, so the printer reads `entry` before it is
        // moved into the OutputEntry.
        OutputEntry out{printer_->log(entry), std::move(entry)};
        for (const auto& output : outputs_) output->output(out);
    } catch (...) {
        // The failing output ends this entry's delivery; the caller never sees the error.
        qDebug().noquote() << errorText(std::current_exception()) << '\n' << stackTraceText();
    }
}
