#pragma once

#include <QString>
#include <QStringList>
#include <bit>
#include <exception>
#include <optional>
#include <source_location>

#include "support/libs/logger/log_output.h"

// The caller's location as a default argument. Clang 15 evaluates std::source_location::current()
// in a default argument at the declaration instead of the call (empty function name); the builtin
// written directly in the default argument is evaluated at the call.
#if defined(__clang__) && __clang_major__ < 16
#define LUMENO_CALLER_LOCATION std::bit_cast<std::source_location>(__builtin_source_location())
#else
#define LUMENO_CALLER_LOCATION std::source_location::current()
#endif

// Logging calls. Each looks the logger up in `di` when called; the plain calls prefix the message
// with "[Class.method] " of the caller. With no logger registered the line goes to qDebug.
void logT(const QString& message, std::source_location where = LUMENO_CALLER_LOCATION);
void logD(const QString& message, std::source_location where = LUMENO_CALLER_LOCATION);
void logI(const QString& message, std::source_location where = LUMENO_CALLER_LOCATION);
void logW(const QString& message, std::source_location where = LUMENO_CALLER_LOCATION);
// An error that is given is shown, even an empty one ("  ERROR: " and nothing after it), as the
// logger does for an entry that carries one.
void logE(const QString& message, std::source_location where = LUMENO_CALLER_LOCATION);
void logE(const QString& message, const QString& error, std::source_location where = LUMENO_CALLER_LOCATION);
void logE(const QString& message, const std::exception& error,
          std::source_location where = LUMENO_CALLER_LOCATION);
void logE(const QString& message, const std::exception_ptr& error,
          std::source_location where = LUMENO_CALLER_LOCATION);

// The message as it is, without caller prefix and hide list (global error handlers, re-logged lines).
void logWithoutCaller(LogLevel level, const QString& message, std::optional<QString> error = std::nullopt);

// Lines that name a tag instead of the caller: "<tag> <message>".
namespace TaggedLogger {
void info(const QString& tag, const QString& message);
void error(const QString& tag, const QString& message);
}  // namespace TaggedLogger

struct LoggerTools {
    // Messages containing one of these texts (any letter case) are replaced by a hide notice.
    static inline QStringList hideLogsWithThisText;

    static QString modifyLogMessage(const QString& text);

    // "void ns::Foo::bar(int) const" -> "ns.Foo.bar"; lambdas (GCC and Clang forms) become "<lambda>"
    // segments
    // ("Foo.bar.<lambda>"), anonymous namespaces are left out; cut before the first blank, at most
    // 91 characters.
    static QString callerName(const char* functionName);
};
