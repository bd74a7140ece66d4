#include "support/libs/logger/logger.h"

#include <QDebug>

#include "support/utils/async.h"

// Interim outputs to the debug channel until the logger with its outputs lands.
void logT(const QString& message, std::source_location) { qDebug().noquote() << "[T]" << message; }
void logD(const QString& message, std::source_location) { qDebug().noquote() << "[D]" << message; }
void logI(const QString& message, std::source_location) { qDebug().noquote() << "[I]" << message; }
void logW(const QString& message, std::source_location) { qDebug().noquote() << "[W]" << message; }
void logE(const QString& message, const QString& error, std::source_location) {
    qDebug().noquote() << "[E]" << message << error;
}
void logE(const QString& message, const std::exception& error, std::source_location where) {
    logE(message, QString::fromUtf8(error.what()), where);
}
void logE(const QString& message, const std::exception_ptr& error, std::source_location where) {
    logE(message, errorText(error), where);
}
void TaggedLogger::info(const QString& tag, const QString& message) { qDebug().noquote() << "[I]" << tag << message; }
void TaggedLogger::error(const QString& tag, const QString& message) { qDebug().noquote() << "[E]" << tag << message; }
