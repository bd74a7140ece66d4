#pragma once

#include <QString>
#include <functional>

// Where the request layer writes its tagged lines. By default the tagged logger; tests put a
// recorder in its place to assert on exact lines.
namespace RestLog {

enum class Level { info, error };
using Sink = std::function<void(Level level, const QString& tag, const QString& message)>;

// nullptr restores the tagged logger.
void setSink(Sink sink);
void info(const QString& tag, const QString& message);
void error(const QString& tag, const QString& message);

}  // namespace RestLog
