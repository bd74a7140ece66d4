#pragma once

#include <optional>

#include "app/models/auth_data.h"
#include "support/utils/async.h"

// Holds the token. The record survives restarts, protected for the current user, under
// "ServiceAuth.keyStorageAuthData".
class ServiceAuth {
public:
    static inline const QString keyStorageAuthData = QStringLiteral("ServiceAuth.keyStorageAuthData");

    // Restores the stored record; a value that cannot be read fails and leaves no token.
    Task<void> init();
    const std::optional<AuthData>& authData() const { return authData_; }
    void setAuthData(std::optional<AuthData> data);
    bool isContainsToken() const;
    // A new token from the authentication service; fails with the request's error.
    Task<AuthData> getNewToken(bool withProgressDialog);
    void clear();
    // Forgets the token and the pairing.
    void clearApp();

private:
    std::optional<AuthData> authData_;
};
