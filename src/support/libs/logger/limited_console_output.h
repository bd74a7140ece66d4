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
    std::vector<OutputEntry> getCash() const { return {cash_.begin(), cash_.end()}; }
    size_t size() const { return cash_.size(); }

private:
    std::deque<OutputEntry> cash_;
};
