/*
 * Sends request-layer log lines to the sink set by setSink, or to the tagged logger while that
 * sink is empty.
 */
#include "support/libs/rest/rest_log.h"

#include "support/libs/logger/logger.h"

namespace {
RestLog::Sink& sink() {
    // A function-local static, created on first use.
    static RestLog::Sink current;
    return current;
}
}  // namespace

void RestLog::setSink(Sink replacement) {
    sink() = std::move(replacement);
}

void RestLog::info(const QString& tag, const QString& message) {
    if (sink()) return sink()(Level::info, tag, message);
    TaggedLogger::info(tag, message);
}

void RestLog::error(const QString& tag, const QString& message) {
    if (sink()) return sink()(Level::error, tag, message);
    TaggedLogger::error(tag, message);
}
