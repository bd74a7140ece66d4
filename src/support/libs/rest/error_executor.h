#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "support/libs/rest/request_error.h"
#include "support/libs/rest/request_exception.h"

namespace error_executor_detail {
template <class E>
QString typeName() {
    if constexpr (std::is_same_v<E, RequestException>) {
        return QStringLiteral("RequestException");
    } else {
        return QStringLiteral("Object");
    }
}
inline QString orNull(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("null");
}
}  // namespace error_executor_detail

// One registered error handler. E is RequestException for API errors and RequestError for the
// lists that take errors of any type. Only forCode and isDefault take part in matching; the other
// fields are kept for completeness and nothing reads them.
template <class E>
struct ErrorExecutor {
    std::optional<int> forCode;
    bool isDefault = false;
    std::function<void(const E&)> handler;
    std::optional<QString> forKey;
    std::optional<QString> forKeyPart;
    std::optional<QString> forApiData;
    std::optional<QString> forApiDataPart;
    std::optional<QString> displayText;
    std::function<QString()> displayTextProvider;

    QString toString() const {
        using error_executor_detail::orNull;
        const auto flag = [](bool set) { return set ? QStringLiteral("set") : QStringLiteral("null"); };
        return QStringLiteral("ErrorExecutor<") + error_executor_detail::typeName<E>() +
               QStringLiteral("> forCode[") + (forCode ? QString::number(*forCode) : QStringLiteral("null")) +
               QStringLiteral("] forKey[") + orNull(forKey) + QStringLiteral("] forKeyPart[") +
               orNull(forKeyPart) + QStringLiteral("] forApiData[") + orNull(forApiData) +
               QStringLiteral("] forApiDataPart[") + orNull(forApiDataPart) +
               QStringLiteral("] displayText[") + orNull(displayText) +
               QStringLiteral("]displayTextProvider[") + flag(bool(displayTextProvider)) +
               QStringLiteral("] isDefault[") +
               (isDefault ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("] handler[") +
               flag(bool(handler)) + QStringLiteral("] ");
    }
};
