/*
 * Builds and rebuilds the Logger held in `di`. registerLogger drops any earlier logger and its
 * console and file outputs, then registers them again as lazy singletons. It also keeps the extra
 * outputs in a function-local list, so that updateLogger can rebuild with the same extras.
 * updateLogger copies the in-memory lines before the rebuild and replays them through the new
 * logger.
 */
#include "support/libs/logger/logger_setup.h"

#include "support/app/di.h"
#include "support/libs/logger/logger.h"

namespace {

// A function-local static, created on the first call and shared by every later registration.
std::vector<std::shared_ptr<LogOutput>>& rememberedExtraOutputs() {
    static std::vector<std::shared_ptr<LogOutput>> outputs;
    return outputs;
}

}  // namespace

void registerLogger(bool fileLog, int lineLimit, int rowLimit, double share,
                    std::vector<std::shared_ptr<LogOutput>> additionalListLogOutput) {
    // The old registrations are removed so that the singletons below are created anew with the new
    // settings.
    if (di.isRegistered<Logger>()) di.unregister<Logger>();
    if (di.isRegistered<LimitedConsoleOutput>()) di.unregister<LimitedConsoleOutput>();
    if (di.isRegistered<LimitedFileOutput>()) di.unregister<LimitedFileOutput>();

    di.registerLazySingleton<LimitedConsoleOutput>([] { return std::make_shared<LimitedConsoleOutput>(); });
    // Fetching the console output here makes the logger's list hold the same instance that `di`
    // hands out to readers of its lines.
    std::vector<std::shared_ptr<LogOutput>> outputs{di.get<LimitedConsoleOutput>()};
    if (fileLog) {
        di.registerLazySingleton<LimitedFileOutput>([lineLimit, rowLimit, share] {
            return std::make_shared<LimitedFileOutput>(lineLimit, rowLimit, share);
        });
        outputs.push_back(di.get<LimitedFileOutput>());
    }
    outputs.insert(outputs.end(), additionalListLogOutput.begin(), additionalListLogOutput.end());
    rememberedExtraOutputs() = std::move(additionalListLogOutput);

    // The output list is moved into the factory; the Logger itself is only built on its first
    // lookup.
    di.registerLazySingleton<Logger>([outputs = std::move(outputs)] {
        return std::make_shared<Logger>(std::make_shared<LogFilterAll>(), std::make_shared<SupportPrinter>(),
                                        outputs);
    });
}

Task<void> updateLogger(bool fileLog) {
    // The file output is registered exactly while file logging is on, so equality means there is
    // nothing to switch.
    if (di.isRegistered<LimitedFileOutput>() == fileLog) co_return;

    QStringList lines;
    if (di.isRegistered<LimitedConsoleOutput>()) {
        // Each kept entry becomes one string of its printed lines, so it already carries its
        // original time and level mark inside the message.
        for (const OutputEntry& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            lines.push_back(entry.lines.join(QString()));
        }
    }
    // The file limits go back to the class defaults, not to the values of any earlier
    // registerLogger call.
    registerLogger(fileLog, LimitedFileOutput::maxLineLength, LimitedFileOutput::maxCashSize,
                   LimitedFileOutput::cutShare, rememberedExtraOutputs());

    // The logger is looked up for each line: a later switch made meanwhile receives the rest.
    for (const QString& line : lines) {
        logWithoutCaller(LogLevel::info, line);
        co_await sleepFor(std::chrono::milliseconds(10));
    }
}
