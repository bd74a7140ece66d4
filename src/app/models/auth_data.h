#pragma once

#include <QString>
#include <cstdint>

#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// The token answer of the authentication service. Every key is required.
class AuthData : public JsonSerializableModel {
public:
    QString accessToken;
    std::int64_t expiresIn = 0;
    std::int64_t refreshExpiresIn = 0;
    QString refreshToken;
    QString tokenType;
    std::int64_t notBeforePolicy = 0;
    QString sessionState;
    QString scope;

    // Throws JsonReadError for a value that is not an object or a missing or mistyped key.
    static AuthData fromJson(const Json& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("AuthData"); }
};
