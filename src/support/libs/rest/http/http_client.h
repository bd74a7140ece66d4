#pragma once

#include <QNetworkAccessManager>
#include <chrono>
#include <memory>

#include "support/libs/rest/http/http_interceptor.h"
#include "support/libs/rest/http/http_types.h"
#include "support/utils/async.h"

// Values every request of a client starts from.
struct BaseOptions {
    QString baseUrl;
    HttpHeaders headers;
    // Time to open the connection; time between two steps of sending the request; time between two
    // pieces of the answer.
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    ResponseType responseType = ResponseType::json;
};

// HTTP client over QNetworkAccessManager with an ordered interceptor chain. A status outside
// 200..299 fails the call with a `badResponse` HttpError that carries the response.
class HttpClient {
public:
    explicit HttpClient(BaseOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    BaseOptions& options() { return options_; }
    InterceptorList& interceptors() { return interceptors_; }

    // Options of a new request to `path`, filled from the client's base options.
    RequestOptions newRequest(const QString& method, const QString& path) const;

    Task<HttpResponse> get(const QString& path, QList<std::pair<QString, QString>> query = {},
                           QVariantMap extra = {});
    Task<HttpResponse> post(const QString& path, HttpBody body = {},
                            QList<std::pair<QString, QString>> query = {}, QVariantMap extra = {});
    Task<HttpResponse> put(const QString& path, HttpBody body = {},
                           QList<std::pair<QString, QString>> query = {}, QVariantMap extra = {});
    Task<HttpResponse> request(const QString& method, const QString& path, HttpBody body = {},
                               QList<std::pair<QString, QString>> query = {}, QVariantMap extra = {});

    // Runs `options` through the interceptors and the network; also repeats a request that another
    // client made. Fails with HttpError.
    Task<HttpResponse> fetch(RequestOptions options);

private:
    Task<HttpResponse> transmit(RequestOptions options);

    BaseOptions options_;
    InterceptorList interceptors_;
    std::unique_ptr<QNetworkAccessManager> network_;
};
