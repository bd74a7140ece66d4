#pragma once

#include <memory>
#include <vector>

#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/log_output.h"
#include "support/libs/logger/logger_core.h"
#include "support/utils/async.h"

// (Re)builds the logger in `di`: the in-memory output, the file output while `fileLog` is on, then
// the extra outputs in their order. The extra outputs are remembered for updateLogger.
void registerLogger(bool fileLog, int lineLimit = LimitedFileOutput::maxLineLength,
                    int rowLimit = LimitedFileOutput::maxCashSize, double share = LimitedFileOutput::cutShare,
                    std::vector<std::shared_ptr<LogOutput>> additionalListLogOutput = {});

// Turns the file log on or off while running, keeping the in-memory lines: they are logged again,
// 10 ms apart, through the rebuilt logger. Does nothing when the state already matches.
Task<void> updateLogger(bool fileLog);
