#pragma once

#include <memory>

#include "app/models/payload.h"
#include "support/libs/rest/http/http_client.h"

// The payloads service: the pairing payload by connection code.
class PayloadsRestClient {
public:
    explicit PayloadsRestClient(const QString& baseUrl);

    // GET "/api/v1/payload/<code>"
    Task<RootPayload> getPayload(QString code);

    // The bearer hook of the payloads and terminals clients: the held access token, unless the
    // request carries "not_auth".
    static void configureRequest(RequestOptions& options);
    // A client of the same base whose requests are never renewed again (the repeat of a 401).
    static std::shared_ptr<HttpClient> retryClient(const QString& baseUrl);
    const std::shared_ptr<HttpClient>& client() const { return client_; }

private:
    std::shared_ptr<HttpClient> client_;
};
