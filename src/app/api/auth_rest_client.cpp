/*
 * Builds the client for the authentication service and fetches a token with a form-encoded
 * password grant. The client gets no setup callback, and its request hook leaves requests
 * unchanged, so token requests carry no bearer header. Each response must have a JSON object body,
 * which responseObject checks before AuthData parses it.
 */
#include "app/api/auth_rest_client.h"

#include <stdexcept>

#include "support/libs/rest/http_client_builder.h"

// Returns a reference into the response, not a copy, so the response must outlive the result. A
// body that is an array, a string, a number or null throws std::runtime_error, and the message
// names the request's full URL.
const Json& responseObject(const HttpResponse& response) {
    if (!response.data.is_object()) {
        throw std::runtime_error("the response of " + response.request.fullUrl().toStdString() +
                                 " is not a JSON object");
    }
    return response.data;
}

AuthRestClient::AuthRestClient(const QString& baseUrl) {
    BaseOptions options;
    options.baseUrl = baseUrl;
    client_ = HttpClientBuilder::instanceClient(nullptr, &AuthRestClient::configureRequest, 2, options);
}

void AuthRestClient::configureRequest(RequestOptions&) {}

// The shared pointer is copied so the HttpClient stays alive across the suspension, even if this
// AuthRestClient is destroyed meanwhile.
Task<AuthData> AuthRestClient::getToken(QString password, QString realm, QString username) {
    auto client = client_;
    // The realm is passed through encodePathSegment as a single segment of the path.
    const QString path = QStringLiteral("/realms/") + encodePathSegment(realm) +
                         QStringLiteral("/protocol/openid-connect/token");
    HttpBody body = HttpBody::fromForm({{QStringLiteral("grant_type"), QStringLiteral("password")},
                                        {QStringLiteral("client_id"), QStringLiteral("daycosrf-gfz")},
                                        {QStringLiteral("username"), username},
                                        {QStringLiteral("password"), password}});
    const HttpResponse response = co_await client->post(path, std::move(body));
    co_return AuthData::fromJson(responseObject(response));
}
