/*
 * Wraps one log file path behind a recursive mutex. readLines splits the file into lines, addLine
 * appends through a handle kept open between calls, and setLines rewrites the whole file after
 * closing that handle. rowsCount_ is a cached line count: addLine and setLines keep it in step,
 * and updateRowsCount recounts it from disk. The recursive mutex lets updateRowsCount call
 * readLines while it already holds the lock.
 */
#include "support/libs/logger/file_source.h"

#include <QDebug>
#include <QFileInfo>

FileSource::FileSource(QString path) : path_(std::move(path)) {}

bool FileSource::isExist() const {
    return QFileInfo::exists(path_);
}

std::optional<QStringList> FileSource::readLines() {
    std::lock_guard lock(mutex_);
    // A missing file reads as an empty list, which is not nullopt: nullopt means the file exists
    // but could not be read.
    if (!isExist()) return QStringList();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Error while reading file: " + file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qDebug().noquote() << "Error while reading file: " + file.errorString();
        return std::nullopt;
    }
    QString text = QString::fromUtf8(bytes);
    // "\r\n" is folded first so that it becomes one break, not two; any lone '\r' left after that
    // also counts as a break.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty()) return QStringList();
    // The final line feed ends the last line; it does not start an empty one.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool FileSource::openForAppend() {
    if (appendFile_.isOpen()) return true;
    appendFile_.setFileName(path_);
    return appendFile_.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool FileSource::addLine(const QString& text) {
    std::lock_guard lock(mutex_);
    ++rowsCount_;
    if (!openForAppend()) {
        qDebug().noquote() << "Error while writing file: " + appendFile_.errorString();
        return false;
    }
    QByteArray bytes = text.toUtf8();
    bytes += '\n';
    if (appendFile_.write(bytes) != bytes.size() || !appendFile_.flush()) {
        qDebug().noquote() << "Error while writing file: " + appendFile_.errorString();
        appendFile_.close();  // reopened at the next line
        return false;
    }
    return true;
}

bool FileSource::setLines(const QStringList& lines) {
    std::lock_guard lock(mutex_);
    // Closes the append handle so that no handle stays open while the file is truncated and
    // rewritten; the next addLine reopens it.
    appendFile_.close();
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug().noquote() << "Error while writing file: " + file.errorString();
        return false;
    }
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) qDebug().noquote() << "Error while writing file: " + file.errorString();
    // The count becomes the number of lines given, for example 400 after a trim to 400 lines.
    rowsCount_ = static_cast<int>(lines.size());
    return written;
}

void FileSource::updateRowsCount() {
    std::lock_guard lock(mutex_);
    if (!isExist()) return;
    if (auto lines = readLines()) rowsCount_ = static_cast<int>(lines->size());
}

int FileSource::rowsCount() const {
    std::lock_guard lock(mutex_);
    return rowsCount_;
}
