#include "support/libs/logger/logger.h"

#include <QDebug>
#include <string_view>
#include <unordered_map>

#include "support/app/di.h"
#include "support/libs/logger/logger_core.h"
#include "support/utils/async.h"

namespace {

constexpr qsizetype kMaxCallerLength = 91;

void deliver(LogLevel level, const QString& message, std::optional<QString> error) {
    if (!di.isRegistered<Logger>()) {
        // Before the logger is set up (or after the locator is reset) the line still shows somewhere.
        qDebug().noquote() << levelMark(level) << message << (error ? QStringLiteral("  ERROR: ") + *error : QString());
        return;
    }
    di.get<Logger>()->log(level, message, std::move(error));
}

// function_name() texts are static, so each caller is rewritten once.
const QString& cachedCallerName(const char* functionName) {
    thread_local std::unordered_map<const char*, QString> cache;
    auto it = cache.find(functionName);
    if (it == cache.end()) it = cache.emplace(functionName, LoggerTools::callerName(functionName)).first;
    return it->second;
}

void logPlain(LogLevel level, const QString& message, std::optional<QString> error,
              const std::source_location& where) {
    const QString& caller = cachedCallerName(where.function_name());
    QString text;
    text.reserve(caller.size() + message.size() + 3);
    text += QLatin1Char('[');
    text += caller;
    text += QLatin1String("] ");
    text += LoggerTools::modifyLogMessage(message);
    deliver(level, text, std::move(error));
}

bool isOpening(char c) { return c == '(' || c == '<' || c == '[' || c == '{'; }
bool isClosing(char c) { return c == ')' || c == '>' || c == ']' || c == '}'; }

}  // namespace

QString LoggerTools::modifyLogMessage(const QString& text) {
    if (hideLogsWithThisText.isEmpty()) return text;
    for (const QString& hidden : hideLogsWithThisText) {
        if (text.contains(hidden, Qt::CaseInsensitive)) {
            return QStringLiteral("HIDED BY LoggerTools.collapseLogsWithThisText key[") + hidden +
                   QLatin1Char(']');
        }
    }
    return text;
}

QString LoggerTools::callerName(const char* functionName) {
    if (!functionName) return {};
    std::string_view name(functionName);
    // Template arguments of the instance: "void f() [with T = int]".
    if (const auto with = name.rfind(" [with "); with != std::string_view::npos && name.ends_with(']')) {
        name = name.substr(0, with);
    }

    std::vector<std::string> segments;
    std::string current;
    bool afterParameters = false;  // past a parameter list: qualifiers (" const", " &&") until "::"
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            segments.push_back(std::move(current));
            current.clear();
            afterParameters = false;
            ++i;
            continue;
        }
        // "operator<" and "operator()" do not open brackets.
        const bool operatorName = std::string_view(current).ends_with("operator");
        if (depth == 0 && c == '(' && !operatorName) {
            // Skip the parameter list; the segment becomes a function name.
            int inner = 0;
            for (; i < name.size(); ++i) {
                if (isOpening(name[i])) ++inner;
                if (isClosing(name[i]) && --inner == 0) break;
            }
            afterParameters = true;
            continue;
        }
        if (afterParameters) continue;
        if (depth == 0 && c == ' ' && !operatorName) {
            // Everything so far was the return type or a specifier ("static", "virtual").
            segments.clear();
            current.clear();
            continue;
        }
        if (!operatorName) {
            if (isOpening(c)) ++depth;
            if (isClosing(c) && depth > 0) --depth;
        }
        current += c;
    }
    segments.push_back(std::move(current));

    QString result;
    for (const std::string& segment : segments) {
        if (segment.empty() || segment == "{anonymous}") continue;
        if (!result.isEmpty()) result += QLatin1Char('.');
        if (segment.starts_with("<lambda")) {
            result += QLatin1String("<lambda>");
        } else {
            result += QString::fromUtf8(segment);
        }
    }
    if (const qsizetype blank = result.indexOf(QLatin1Char(' ')); blank >= 0) result.truncate(blank);
    if (result.size() > kMaxCallerLength) result.truncate(kMaxCallerLength);
    return result;
}

void logT(const QString& message, std::source_location where) { logPlain(LogLevel::trace, message, {}, where); }
void logD(const QString& message, std::source_location where) { logPlain(LogLevel::debug, message, {}, where); }
void logI(const QString& message, std::source_location where) { logPlain(LogLevel::info, message, {}, where); }
void logW(const QString& message, std::source_location where) { logPlain(LogLevel::warning, message, {}, where); }
void logE(const QString& message, const QString& error, std::source_location where) {
    logPlain(LogLevel::error, message, error.isEmpty() ? std::nullopt : std::optional<QString>(error), where);
}
void logE(const QString& message, const std::exception& error, std::source_location where) {
    logPlain(LogLevel::error, message, QString::fromUtf8(error.what()), where);
}
void logE(const QString& message, const std::exception_ptr& error, std::source_location where) {
    logPlain(LogLevel::error, message, error ? std::optional<QString>(errorText(error)) : std::nullopt, where);
}

void logWithoutCaller(LogLevel level, const QString& message, std::optional<QString> error) {
    deliver(level, message, std::move(error));
}

void TaggedLogger::info(const QString& tag, const QString& message) {
    deliver(LogLevel::info, LoggerTools::modifyLogMessage(tag + QLatin1Char(' ') + message), std::nullopt);
}
void TaggedLogger::error(const QString& tag, const QString& message) {
    deliver(LogLevel::error, LoggerTools::modifyLogMessage(tag + QLatin1Char(' ') + message), std::nullopt);
}
