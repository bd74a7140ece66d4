/*
 * Builds the payloads client and fetches a payload by connection code. Both the main client and
 * its retry client use configureRequest, which adds the bearer token that ServiceAuth holds. The
 * main client puts a RefreshTokenInterceptor at the head of its interceptors; it renews the token
 * after a 401 and repeats the request on the retry client. The retry client only logs.
 */
#include "app/api/payloads_rest_client.h"

#include "app/api/auth_rest_client.h"
#include "app/api/refresh_token_interceptor.h"
#include "app/services/service_auth.h"
#include "support/app/di.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/http_client_builder.h"

// Adds no header when the request carries "not_auth", when ServiceAuth is not yet registered in
// di, or when no auth data is held. In each of these cases an Authorization header already on the
// request stays unchanged.
void PayloadsRestClient::configureRequest(RequestOptions& options) {
    if (options.extra.contains(QStringLiteral("not_auth"))) return;
    if (!di.isRegistered<ServiceAuth>()) return;
    if (const auto& data = di.get<ServiceAuth>()->authData()) {
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + data->accessToken);
    }
}

std::shared_ptr<HttpClient> PayloadsRestClient::retryClient(const QString& baseUrl) {
    BaseOptions options;
    options.baseUrl = baseUrl;
    // The retry client gets a log interceptor but no refresh interceptor, so a repeated request
    // that fails again goes straight back to the caller.
    return HttpClientBuilder::instanceClient(
        [](HttpClient& client) { client.interceptors().append(std::make_shared<CompactLogInterceptor>()); },
        &PayloadsRestClient::configureRequest, 1, options);
}

PayloadsRestClient::PayloadsRestClient(const QString& baseUrl) {
    BaseOptions options;
    options.baseUrl = baseUrl;
    auto retry = retryClient(baseUrl);
    client_ = HttpClientBuilder::instanceClient(
        [retry](HttpClient& client) {
            // The retry client is captured by value, so the interceptor keeps it alive for as long
            // as the main client holds the interceptor.
            client.interceptors().insert(0, std::make_shared<RefreshTokenInterceptor>(retry));
        },
        &PayloadsRestClient::configureRequest, 2, options);
}

Task<RootPayload> PayloadsRestClient::getPayload(QString code) {
    auto client = client_;
    const HttpResponse response =
        co_await client->get(QStringLiteral("/api/v1/payload/") + encodePathSegment(code));
    co_return RootPayload::fromJson(responseObject(response));
}
