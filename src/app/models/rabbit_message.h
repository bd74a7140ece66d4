#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>

#include "app/models/app_context.h"
#include "app/models/connect.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// Broker messages from the point of sale. Readers throw JsonReadError.

// A point in time with microseconds (Qt date-times stop at milliseconds).
using Instant = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// ISO 8601 date-time ("2024-05-01T12:00:00.123456+03:00", "...Z", "2024-05-01 12:00:00");
// without a zone designator the text is local time. Digits past microseconds are cut off.
std::optional<Instant> parseIsoInstant(const QString& text);
// "2024-05-01T12:00:00.123" local time, three more fraction digits when microseconds are not zero.
QString isoLocalText(Instant instant);
// The same for an optional instant, "null" when none.
QString isoLocalTextOrNull(const std::optional<Instant>& instant);

// "update_config": new terminal settings addressed to one terminal and component.
struct UpdateConfigData {
    QString terminalId;
    QString key;
    TerminalConfigData data;

    static UpdateConfigData fromJson(const JsonObjectReader& json);
    Json toJson() const;
};

// "create_task": a task for a component; "lm_update_context" carries an app context.
struct CreateTaskData {
    static inline const QString methodLmUpdateContext = QStringLiteral("lm_update_context");

    QString id;
    QString terminalId;
    QString componentKey;
    std::int64_t relativeExpiration = 0;
    QString method;
    AppContext payload;
    std::optional<Instant> createdAt;

    static CreateTaskData fromJson(const JsonObjectReader& json);
    Json toJson() const;
    bool isLmUpdateContext() const { return method == methodLmUpdateContext; }
};

class RabbitMessage {
public:
    static inline const QString methodUpdateConfig = QStringLiteral("update_config");
    static inline const QString methodCreateTask = QStringLiteral("create_task");

    QString method;
    // Decoded by method; any other method keeps the raw object.
    std::variant<UpdateConfigData, CreateTaskData, Json> data;

    static RabbitMessage fromJson(JsonValueRef json);
    Json toJson() const;

    bool isConfigUpdate() const { return method == methodUpdateConfig; }
    bool isLmUpdateContext() const;
    // Whom the message is addressed to; empty for data of an unknown method.
    QString terminalId() const;
    QString componentKey() const;
};
