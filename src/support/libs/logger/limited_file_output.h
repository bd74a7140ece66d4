#pragma once

#include <functional>
#include <memory>

#include "support/libs/logger/file_source.h"
#include "support/libs/logger/log_output.h"
#include "support/utils/async.h"

// Appends each entry's line to "app_logs.txt" in the documents folder. output() only queues the
// line: the writes run in order on one writer thread shared by all file outputs, so the UI loop
// never waits for the disk and lines from an old and a new file output keep their order.
class LimitedFileOutput : public LogOutput {
public:
    static constexpr int maxCashSize = 500;
    static constexpr int maxLineLength = 5000;
    static constexpr double cutShare = 0.2;
    static inline const QString fileName = QStringLiteral("app_logs.txt");

    using SourceFactory = std::function<std::shared_ptr<FileSource>(const QString& path)>;

    // An empty path means the documents folder's "app_logs.txt"; the factory lets tests swap the source.
    explicit LimitedFileOutput(int lineLimit = maxLineLength, int rowLimit = maxCashSize,
                               double share = cutShare, QString path = {}, SourceFactory makeSource = {});
    ~LimitedFileOutput() override;  // writes already queued still run

    void output(const OutputEntry& entry) override;

    // Absent until the file has been opened (by the first write).
    std::shared_ptr<FileSource> fileSource() const;

    static QString defaultPath();
    // Blocks until every write queued so far, by any file output, has ended (tests, shutdown).
    static void waitForWrites();
    // The source's lines, read on the writer thread after the writes queued so far; the result is
    // handed back on the UI loop (nullopt when the file could not be read).
    static Task<std::optional<QStringList>> readLinesInBackground(std::shared_ptr<FileSource> source);

    struct State;

private:
    std::shared_ptr<State> state_;
};
