/*
 * These free logging functions turn the compiler's function-name text for a call site into a short
 * dotted caller name. They put that name in front of the message after the hide filter has been
 * applied, then pass the result to the Logger registered in the locator, or to qDebug when none is
 * registered. callerName parses the signature text, and cachedCallerName keeps one result per
 * function-name pointer on each thread. TaggedLogger sends the tag and message with no caller.
 */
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
        qDebug().noquote() << levelMark(level) << message
                           << (error ? QStringLiteral("  ERROR: ") + *error : QString());
        return;
    }
    di.get<Logger>()->log(level, message, std::move(error));
}

// function_name() texts are static, so each caller is rewritten once.
const QString& cachedCallerName(const char* functionName) {
    // Each thread has its own map, so no lock is needed; the key is the pointer, so a lookup never
    // compares text.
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
    // The hide filter applies to the message only, so a hidden line still shows its caller.
    text += LoggerTools::modifyLogMessage(message);
    deliver(level, text, std::move(error));
}

bool isOpening(char c) {
    return c == '(' || c == '<' || c == '[' || c == '{';
}
bool isClosing(char c) {
    return c == ')' || c == '>' || c == ']' || c == '}';
}

}  // namespace

QString LoggerTools::modifyLogMessage(const QString& text) {
    if (hideLogsWithThisText.isEmpty()) return text;
    // Matching ignores case: the first listed text found anywhere in the message replaces the
    // whole message with a marker naming that text.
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
    // Template arguments of the instance: "void f() [with T = int]" (GCC), "void f() [T = int]" (Clang).
    if (name.ends_with(']')) {
        // Scans from the end, counting ']', so brackets nested inside the arguments close before
        // the outer '[' is reached; the space before it is dropped too. For example, "void
        // ns::A::f(int) const [with T = int]" becomes "void ns::A::f(int) const".
        int inner = 0;
        for (size_t i = name.size(); i-- > 0;) {
            if (name[i] == ']') ++inner;
            if (name[i] == '[' && --inner == 0) {
                if (i > 0 && name[i - 1] == ' ') name = name.substr(0, i - 1);
                break;
            }
        }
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
        // The inner loop counts every bracket kind up to the matching close, so colons and spaces
        // inside, as in "(lambda at file:line)", stay within one segment.
        if (depth == 0 && c == '(' && !operatorName) {
            const size_t start = i;
            int inner = 0;
            for (; i < name.size(); ++i) {
                if (isOpening(name[i])) ++inner;
                if (isClosing(name[i]) && --inner == 0) break;
            }
            if (current.empty()) {
                // A bracketed segment: Clang's "(anonymous class)", "(anonymous namespace)".
                current = std::string(name.substr(start, i - start + 1));
            } else {
                // A parameter list; the segment is a function name.
                afterParameters = true;
            }
            continue;
        }
        if (afterParameters) continue;
        // In the example, "void" followed by a space is discarded, the parameter list after "f"
        // sets afterParameters, and " const" is then ignored, which leaves the segments "ns", "A"
        // and "f".
        if (depth == 0 && c == ' ' && !operatorName) {
            // Everything so far was the return type or a specifier ("static", "virtual").
            segments.clear();
            current.clear();
            continue;
        }
        // Brackets outside a parameter list, as in GCC's "<lambda(int)>", raise depth, so the '('
        // and spaces inside them stay within the segment instead of being parsed.
        if (!operatorName) {
            if (isOpening(c)) ++depth;
            if (isClosing(c) && depth > 0) --depth;
        }
        current += c;
    }
    segments.push_back(std::move(current));

    QString result;
    for (size_t k = 0; k < segments.size(); ++k) {
        const std::string& segment = segments[k];
        // Empty segments and anonymous-namespace segments are dropped; the rest are joined with
        // '.', so the example gives "ns.A.f".
        if (segment.empty() || segment == "{anonymous}" || segment == "(anonymous namespace)") continue;
        const bool gccLambda = segment.starts_with("<lambda");
        // Clang names a lambda's body "(anonymous class)::operator()" or "(lambda at file:line)::operator()".
        const bool clangLambda = segment == "(anonymous class)" || segment.starts_with("(lambda");
        if (!result.isEmpty()) result += QLatin1Char('.');
        if (gccLambda || clangLambda) {
            result += QLatin1String("<lambda>");
            // Skips the "operator()" that follows, so a Clang lambda body prints as "<lambda>",
            // the same as GCC's.
            if (clangLambda && k + 1 < segments.size() && segments[k + 1] == "operator()") ++k;
        } else {
            result += QString::fromUtf8(segment);
        }
    }
    // Spaces can survive inside bracketed segments such as template arguments, so only the text
    // before the first space is kept; the name is then capped at 91 characters.
    if (const qsizetype blank = result.indexOf(QLatin1Char(' ')); blank >= 0) result.truncate(blank);
    if (result.size() > kMaxCallerLength) result.truncate(kMaxCallerLength);
    return result;
}

void logT(const QString& message, std::source_location where) {
    logPlain(LogLevel::trace, message, {}, where);
}
void logD(const QString& message, std::source_location where) {
    logPlain(LogLevel::debug, message, {}, where);
}
void logI(const QString& message, std::source_location where) {
    logPlain(LogLevel::info, message, {}, where);
}
void logW(const QString& message, std::source_location where) {
    logPlain(LogLevel::warning, message, {}, where);
}
void logE(const QString& message, std::source_location where) {
    logPlain(LogLevel::error, message, std::nullopt, where);
}
void logE(const QString& message, const QString& error, std::source_location where) {
    logPlain(LogLevel::error, message, error, where);
}
void logE(const QString& message, const std::exception& error, std::source_location where) {
    logPlain(LogLevel::error, message, QString::fromUtf8(error.what()), where);
}
void logE(const QString& message, const std::exception_ptr& error, std::source_location where) {
    // A null exception_ptr logs the message with no error text.
    logPlain(LogLevel::error, message, error ? std::optional<QString>(errorText(error)) : std::nullopt,
             where);
}

// Neither a caller prefix nor the hide filter is applied here.
void logWithoutCaller(LogLevel level, const QString& message, std::optional<QString> error) {
    deliver(level, message, std::move(error));
}

void TaggedLogger::info(const QString& tag, const QString& message) {
    // The tag and the message are filtered together, so a hidden text in the tag hides the whole
    // line; no caller is added.
    deliver(LogLevel::info, LoggerTools::modifyLogMessage(tag + QLatin1Char(' ') + message), std::nullopt);
}
void TaggedLogger::error(const QString& tag, const QString& message) {
    deliver(LogLevel::error, LoggerTools::modifyLogMessage(tag + QLatin1Char(' ') + message), std::nullopt);
}
