#pragma once

#include <QString>
#include <exception>
#include <source_location>

// Logging calls. Each looks the logger up in `di` when called; the plain calls prefix the message
// with "[Class.method] " of the caller.
void logT(const QString& message, std::source_location where = std::source_location::current());
void logD(const QString& message, std::source_location where = std::source_location::current());
void logI(const QString& message, std::source_location where = std::source_location::current());
void logW(const QString& message, std::source_location where = std::source_location::current());
void logE(const QString& message, const QString& error = {},
          std::source_location where = std::source_location::current());
void logE(const QString& message, const std::exception& error,
          std::source_location where = std::source_location::current());
void logE(const QString& message, const std::exception_ptr& error,
          std::source_location where = std::source_location::current());

// Lines that name a tag instead of the caller: "<tag> <message>".
namespace TaggedLogger {
void info(const QString& tag, const QString& message);
void error(const QString& tag, const QString& message);
}  // namespace TaggedLogger
