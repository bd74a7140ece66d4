#pragma once

#include <functional>
#include <memory>

#include "support/libs/rest/http/http_client.h"
#include "support/libs/rest/http/http_interceptor.h"

// Hands each outgoing request's options to the configure callback (which may change them).
class RequestConfigureInterceptor : public Interceptor {
public:
    using Configure = std::function<void(RequestOptions&)>;
    explicit RequestConfigureInterceptor(Configure configure) : configure_(std::move(configure)) {}

    Task<RequestStep> onRequest(RequestOptions options) override;

private:
    Configure configure_;
};

// The client's detailed log: several lines per exchange under the tag "ControllerApiBase", with
// the same secrets masked as in the compact lines.
class DetailedLogInterceptor : public Interceptor {
public:
    Task<RequestStep> onRequest(RequestOptions options) override;
    Task<ResponseStep> onResponse(HttpResponse response) override;
    Task<ErrorStep> onError(HttpError error) override;
};

// The common set-up of the REST clients.
class HttpClientBuilder {
public:
    using Setup = std::function<void(HttpClient&)>;
    using Configure = RequestConfigureInterceptor::Configure;

    // The client gets `options` (30-second limits unless changed), a RequestConfigureInterceptor
    // over `configure`, then by `logType` a log interceptor (2 compact, 3 detailed, else none);
    // `setup` receives the finished client last, to add further interceptors.
    static std::shared_ptr<HttpClient> instanceClient(Setup setup, Configure configure, int logType = 2,
                                                      BaseOptions options = {});
};
