#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// A task of the terminals service: the display asks the point-of-sale terminal to subscribe it.

struct TaskPayload {
    QString terminalId;
    QString deviceName;
    QString componentKey;
    Json toJson() const;
};

struct TaskData {
    QString method;
    std::int64_t relativeExpiration = 0;
    TaskPayload payload;
    Json toJson() const;
};

struct TaskResponse {
    // Status 1: done; 2: refused; anything else: pending.
    static constexpr std::int64_t statusDone = 1;
    static constexpr std::int64_t statusRefused = 2;

    QString id;
    QString terminalId;
    QString componentKey;
    std::int64_t relativeExpiration = 0;
    QString method;
    std::optional<Json> payload;
    std::int64_t status = 0;
    std::optional<Json> result;
    QString updatedAt;
    QString createdAt;

    // Throws JsonReadError.
    static TaskResponse fromJson(const Json& json);
    Json toJson() const;
};
