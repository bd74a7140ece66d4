/*
 * Maps the token answer to AuthData and back with the same keys, including the hyphenated
 * "not-before-policy".
 */
#include "app/models/auth_data.h"

AuthData AuthData::fromJson(const Json& json) {
    const JsonObjectReader reader(json);
    AuthData data;
    // The keys are read in this order with require calls, so the first missing or mistyped one
    // stops the read and no partial AuthData is returned.
    data.accessToken = reader.requireString("access_token");
    data.expiresIn = reader.requireInt("expires_in");
    data.refreshExpiresIn = reader.requireInt("refresh_expires_in");
    data.refreshToken = reader.requireString("refresh_token");
    data.tokenType = reader.requireString("token_type");
    data.notBeforePolicy = reader.requireInt("not-before-policy");
    data.sessionState = reader.requireString("session_state");
    data.scope = reader.requireString("scope");
    return data;
}

Json AuthData::toJson() const {
    // The object is built in one initializer, and the QString fields are written as UTF-8
    // std::string.
    return Json{{"access_token", accessToken.toStdString()},   {"expires_in", expiresIn},
                {"refresh_expires_in", refreshExpiresIn},      {"refresh_token", refreshToken.toStdString()},
                {"token_type", tokenType.toStdString()},       {"not-before-policy", notBeforePolicy},
                {"session_state", sessionState.toStdString()}, {"scope", scope.toStdString()}};
}
