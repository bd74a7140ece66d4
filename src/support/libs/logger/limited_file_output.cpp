/*
 * output() turns each entry into a job holding the shared State and the line text, and posts it to
 * one process-wide writer thread. On that thread, State opens the file lazily at the first write,
 * appends the line and, past the row limit, rewrites the file with only its newest part. Jobs hold
 * State by shared pointer, so writes queued before the output is destroyed still run.
 * waitForWrites and readLinesInBackground use the same queue, so they come after every write
 * posted before them.
 */
#include "support/libs/logger/limited_file_output.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/utils/async.h"
#include "support/utils/stack_trace.h"

namespace {

// One thread, one queue: jobs run in the order they were posted.
class LogFileWriter {
public:
    static LogFileWriter& instance() {
        // A function-local static: the thread starts at first use and is stopped and joined during
        // static destruction, once the queue has drained.
        static LogFileWriter writer;
        return writer;
    }

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        // busy_ covers a job that has been popped but is still running, so an empty queue alone
        // does not count as idle.
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    ~LogFileWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    LogFileWriter() : thread_([this] { run(); }) {}

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Once stopping_ is set, the loop keeps taking jobs until the queue is empty, so the
            // destructor's join comes after every queued job has run.
            if (jobs_.empty()) return;  // stopping, and every queued line is written
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            // The job runs without the lock, so other threads can post in the meantime and a job
            // can post further jobs without deadlocking.
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

struct LimitedFileOutput::State {
    int lineLimit;
    int rowLimit;
    double share;
    QString path;
    SourceFactory makeSource;

    mutable std::mutex sourceMutex;  // fileSource is read from the UI loop
    std::shared_ptr<FileSource> source;
    bool openingDone = false;  // only touched by the writer thread

    std::shared_ptr<FileSource> currentSource() const {
        std::lock_guard lock(sourceMutex);
        return source;
    }

    // Writes are serialised on the writer thread, so a write that comes while the file is being
    // opened simply runs after that opening. A failed opening is not tried again.
    void waitForFileIfNeed() {
        if (openingDone) return;
        openingDone = true;
        try {
            QString filePath = path;
            // An empty path resolves to the documents folder plus fileName; if there is no
            // documents folder, opening ends with an error.
            if (filePath.isEmpty()) {
                const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
                if (folder.isEmpty()) throw std::runtime_error("no documents folder");
                filePath = folder + QLatin1Char('/') + fileName;
            }
            const QString folder = QFileInfo(filePath).absolutePath();
            if (!QDir().mkpath(folder))
                throw std::runtime_error("cannot create folder " + folder.toStdString());
            auto made = makeSource ? makeSource(filePath) : std::make_shared<FileSource>(filePath);
            // Counts the lines already in the file before the source is published, so the row
            // limit includes them.
            made->updateRowsCount();
            std::lock_guard lock(sourceMutex);
            source = std::move(made);
        } catch (...) {
            // Any failure, including one from the factory, leaves source empty, so every later
            // write() returns without writing.
            qDebug().noquote() << QStringLiteral("Error while wait for file ") +
                                      errorText(std::current_exception()) + QLatin1Char(' ') +
                                      stackTraceText();
        }
    }

    void write(QString text) {
        waitForFileIfNeed();
        const auto file = currentSource();
        if (!file) return;
        // With the default limit of 5000, a 12000-character line keeps only its first 5000
        // characters.
        if (text.size() > lineLimit) text.truncate(lineLimit);
        file->addLine(text);
        if (file->rowsCount() > rowLimit) {
            // A failed read leaves the file as it is: better too long than emptied.
            auto lines = file->readLines();
            if (!lines) return;
            // With the defaults rowLimit 500 and share 0.2, keep = 500 - 100 = 400: the 501st line
            // triggers a rewrite that drops the 101 oldest lines, and setLines resets the count to
            // 400.
            const auto keep = static_cast<qsizetype>(rowLimit - static_cast<int>(rowLimit * share));
            if (lines->size() > keep) lines->remove(0, lines->size() - keep);
            file->setLines(*lines);
        }
    }
};

LimitedFileOutput::LimitedFileOutput(int lineLimit, int rowLimit, double share, QString path,
                                     SourceFactory makeSource)
    : state_(std::make_shared<State>()) {
    state_->lineLimit = lineLimit;
    state_->rowLimit = rowLimit;
    state_->share = share;
    state_->path = std::move(path);
    state_->makeSource = std::move(makeSource);
}

LimitedFileOutput::~LimitedFileOutput() = default;

void LimitedFileOutput::output(const OutputEntry& entry) {
    // The entry's lines are joined with no separator into one text, which is written as one file
    // line.
    LogFileWriter::instance().post(
        [state = state_, text = entry.lines.join(QString())]() mutable { state->write(std::move(text)); });
}

std::shared_ptr<FileSource> LimitedFileOutput::fileSource() const {
    return state_->currentSource();
}

QString LimitedFileOutput::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + fileName;
}

void LimitedFileOutput::waitForWrites() {
    LogFileWriter::instance().waitIdle();
}

Task<std::optional<QStringList>> LimitedFileOutput::readLinesInBackground(
    std::shared_ptr<FileSource> source) {
    Completer<std::optional<QStringList>> read;
    // The job holds the source, so it stays alive until the read has run.
    LogFileWriter::instance().post([source = std::move(source), read] {
        auto lines = source->readLines();
        // The completer and its waiters belong to the UI loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [read, lines = std::move(lines)]() mutable { read.complete(std::move(lines)); },
            Qt::QueuedConnection);
    });
    // Resumes once the queued completion has run on the UI loop.
    co_return co_await read.future();
}
