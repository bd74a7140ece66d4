/*
 * Keeps the latest log entries in memory for the viewer. A long single-line entry is stored as the
 * text before and after its message, so the message is held only once, in the kept entry; getCash
 * joins the pieces back into the printed line.
 */
#include "support/libs/logger/limited_console_output.h"

namespace {

// Short messages are not worth the search.
constexpr qsizetype kSharedMessageLength = 256;

}  // namespace

void LimitedConsoleOutput::output(const OutputEntry& entry) {
    Record record{KeptLogEntry::of(entry), {}, {}, {}, false};
    const QString& message = entry.entry.message;
    qsizetype at = -1;
    // Only a single printed line whose message has 256 or more characters is split around it;
    // every other entry keeps its lines whole.
    if (entry.lines.size() == 1 && message.size() >= kSharedMessageLength)
        at = QStringView(entry.lines.front()).indexOf(QStringView(message));
    if (at >= 0) {
        const QString& line = entry.lines.front();
        record.before = line.left(at);
        record.after = line.mid(at + message.size());
        record.aroundMessage = true;
    } else {
        record.lines = entry.lines;
    }
    cash_.push_back(std::move(record));
    if (cash_.size() > static_cast<size_t>(maxCashSize)) {
        // With the limit of 1000, the 1001st record trims the deque to keep = 1000 - 100 = 900,
        // erasing the 101 oldest records.
        const size_t keep = maxCashSize - maxCashSize / 10;
        cash_.erase(cash_.begin(), cash_.begin() + static_cast<std::ptrdiff_t>(cash_.size() - keep));
    }
}

std::vector<OutputEntry> LimitedConsoleOutput::getCash() const {
    std::vector<OutputEntry> out;
    out.reserve(cash_.size());
    for (const Record& record : cash_) {
        LogEntry entry = record.entry.entry();
        QStringList lines =
            record.aroundMessage ? QStringList{record.before + entry.message + record.after} : record.lines;
        out.push_back({std::move(lines), std::move(entry)});
    }
    return out;
}
