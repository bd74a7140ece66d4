#include "support/libs/logger/limited_console_output.h"

void LimitedConsoleOutput::output(const OutputEntry& entry) {
    cash_.push_back(entry);
    if (cash_.size() > static_cast<size_t>(maxCashSize)) {
        const size_t keep = maxCashSize - maxCashSize / 10;
        cash_.erase(cash_.begin(), cash_.begin() + static_cast<std::ptrdiff_t>(cash_.size() - keep));
    }
}
