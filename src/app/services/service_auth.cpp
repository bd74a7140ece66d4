/*
 * Keeps the authentication record in memory and mirrors every change to storage, protected with
 * DataProtection, so init can restore it at the next start. getNewToken fetches a token with the
 * configured credentials and stores it through setAuthData. clearApp also clears the payloads.
 */
#include "app/services/service_auth.h"

#include "app/api/auth_rest_client.h"
#include "app/api/request.h"
#include "app/models/errors.h"
#include "app/models/map_text.h"
#include "app/services/service_payloads.h"
#include "configs/config.h"
#include "platform/data_protection.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_storage.h"

Task<void> ServiceAuth::init() {
    const auto stored = di.get<ToolsStorage>()->getStringNullable(keyStorageAuthData);
    if (!stored) co_return;
    const QString text = DataProtection::unprotect(*stored);
    authData_ = AuthData::fromJson(Json::parse(text.toStdString()));
}

void ServiceAuth::setAuthData(std::optional<AuthData> data) {
    // The record is logged only in masked form.
    logI(QStringLiteral("Вызван ") + (data ? maskedMapText(data->toJson()) : QStringLiteral("null")));
    authData_ = std::move(data);
    auto storage = di.get<ToolsStorage>();
    // Storage follows the in-memory value: a record is written protected, and null removes the
    // key, so the next start sees the same state.
    if (authData_) {
        storage->putString(keyStorageAuthData, DataProtection::protect(authData_->toJsonString()));
    } else {
        storage->remove(keyStorageAuthData);
    }
}

bool ServiceAuth::isContainsToken() const {
    // Either token alone is enough. A record with both tokens empty counts as no token.
    return authData_ && (!authData_->accessToken.isEmpty() || !authData_->refreshToken.isEmpty());
}

Task<AuthData> ServiceAuth::getNewToken(bool withProgressDialog) {
    auto config = di.get<Config>();
    auto client = di.get<AuthRestClient>();
    auto request = std::make_shared<Request<AuthData>>(
        client->getToken(config->tokenPassword(), config->authRealm(), config->tokenUserName()), false,
        false);
    if (withProgressDialog) request->withProgressDialog();
    const auto details = co_await request->send();
    // Without data the call throws through throwRequestFailure, and the stored record is left
    // unchanged.
    if (details.data) {
        setAuthData(*details.data);
        co_return *details.data;
    }
    throwRequestFailure(details, QStringLiteral("Failed auth.getToken"));
}

void ServiceAuth::clear() {
    setAuthData(std::nullopt);
}

// Clears the token first, then the payloads.
void ServiceAuth::clearApp() {
    clear();
    di.get<ServicePayloads>()->clear();
}
