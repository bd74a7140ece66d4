#pragma once

#include <deque>
#include <vector>

#include "support/libs/logger/log_output.h"

// The in-memory log that the log viewer shows. Past the limit a tenth of it is freed at once, so the
// trimming runs once per hundred entries.
class LimitedConsoleOutput : public LogOutput {
public:
    static constexpr int maxCashSize = 1000;

    void output(const OutputEntry& entry) override;

    // The kept entries, oldest first.
    std::vector<OutputEntry> getCash() const;
    size_t size() const { return cash_.size(); }

private:
    // A printed line holds the whole message (a received body can be tens of kilobytes): a record keeps
    // the text around the message and shares the message with the entry instead of a second copy.
    struct Record {
        KeptLogEntry entry;
        QString before;
        QString after;
        QStringList lines;  // only when the lines are not one line around the message
        bool aroundMessage = false;
    };

    std::deque<Record> cash_;
};
