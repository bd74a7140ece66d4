#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

// The log file. Safe to use from the file output's writer thread and the UI loop at once.
class FileSource {
public:
    explicit FileSource(QString path);
    virtual ~FileSource() = default;

    const QString& path() const { return path_; }
    bool isExist() const;
    // The file's lines (UTF-8, malformed bytes replaced); none when the file is missing; nullopt
    // when it exists but cannot be read.
    virtual std::optional<QStringList> readLines();
    // Appends the text and a line feed and flushes; false when the write failed.
    bool addLine(const QString& text);
    // Replaces the whole content, each line followed by a line feed.
    bool setLines(const QStringList& lines);
    void updateRowsCount();
    int rowsCount() const;

private:
    bool openForAppend();

    const QString path_;
    mutable std::recursive_mutex mutex_;
    QFile appendFile_;
    int rowsCount_ = 0;
};
