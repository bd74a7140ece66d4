#pragma once

#include <memory>

#include "app/models/auth_data.h"
#include "support/libs/rest/http/http_client.h"

// The authentication service: a token by password grant.
class AuthRestClient {
public:
    explicit AuthRestClient(const QString& baseUrl);

    // POST "/realms/<realm>/protocol/openid-connect/token", form-encoded.
    Task<AuthData> getToken(QString password, QString realm, QString username);

    // Sends no "Authorization" header.
    static void configureRequest(RequestOptions& options);
    const std::shared_ptr<HttpClient>& client() const { return client_; }

private:
    std::shared_ptr<HttpClient> client_;
};

// The response's body as a JSON object; anything else fails like a network failure.
const Json& responseObject(const HttpResponse& response);
