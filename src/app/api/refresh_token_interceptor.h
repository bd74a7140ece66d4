#pragma once

#include <memory>

#include "app/api/failed_request_interceptor.h"
#include "support/libs/rest/http/http_client.h"
#include "support/libs/rest/http/http_interceptor.h"

// Renews the token after a 401 and repeats the request once on the retry client. Queued: while one
// renewal runs, later failures of the same client wait, then find the new token and are only repeated.
class RefreshTokenInterceptor : public QueuedInterceptor {
public:
    explicit RefreshTokenInterceptor(std::shared_ptr<HttpClient> retryClient)
        : retryClient_(std::move(retryClient)) {}

protected:
    Task<ErrorStep> onErrorQueued(HttpError error) override;

private:
    Task<ErrorStep> repeat(RequestOptions options);

    std::shared_ptr<HttpClient> retryClient_;
    FailedRequestInterceptor failedRequestInterceptor_{FailedRequestInterceptor::BodyLimit::never,
                                                       FailedRequestInterceptor::BodyLimit::always};
};
