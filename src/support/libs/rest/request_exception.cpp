/*
 * Builds RequestException's description, writing "null" for a missing display text or key, and
 * stores it once as the what() text.
 */
#include "support/libs/rest/request_exception.h"

namespace {
QString orNull(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("null");
}
}  // namespace

RequestException::RequestException(HttpResponse response, std::optional<QString> displayText,
                                   std::optional<QString> key)
    : response(std::move(response)), displayText(std::move(displayText)), key(std::move(key)) {
    // Set after the members, which toString reads; what() returns this stored copy.
    what_ = toString().toStdString();
}

QString RequestException::toString() const {
    return QStringLiteral("RequestException displayText[") + orNull(displayText) + QStringLiteral("] key[") +
           orNull(key) + QStringLiteral("]");
}
