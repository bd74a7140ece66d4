/*
 * Defines the interceptors that the REST clients share and assembles a client with them.
 * RequestConfigureInterceptor lets the caller edit each request's options in place.
 * DetailedLogInterceptor writes each request, response and error as several info lines through
 * RestLog, using RequestLogText for headers and bodies. instanceClient fixes the chain order:
 * configure first, then the chosen log, then whatever setup adds.
 */
#include "support/libs/rest/http_client_builder.h"

#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/rest_log.h"

namespace {
const QString kDetailedTag = QStringLiteral("ControllerApiBase");

void detailed(const QString& line) {
    RestLog::info(kDetailedTag, line);
}

void detailedHeaders(const HttpHeaders& headers) {
    detailed(QStringLiteral("headers:"));
    // One line per header, masked as in the map text.
    for (const auto& entry : headers.entries()) {
        // Each header goes into a one-entry HttpHeaders so that the formatter for a whole header
        // set can be reused for a single line.
        HttpHeaders single;
        single.set(entry.first, entry.second.join(QStringLiteral(", ")));
        const QString one = RequestLogText::requestHeaders(single);
        // mid(1, size - 2) drops the formatter's first and last character; e.g. a 10-character
        // text keeps its middle 8.
        detailed(QStringLiteral(" ") + one.mid(1, one.size() - 2));
    }
}
}  // namespace

Task<RequestStep> RequestConfigureInterceptor::onRequest(RequestOptions options) {
    // The edit happens in place before the options move on; an empty callback leaves them as they
    // are.
    if (configure_) configure_(options);
    co_return RequestStep::next(std::move(options));
}

Task<RequestStep> DetailedLogInterceptor::onRequest(RequestOptions options) {
    detailed(QStringLiteral("*** Request ***"));
    detailed(QStringLiteral("uri: ") + options.fullUrl());
    detailed(QStringLiteral("method: ") + options.method);
    detailedHeaders(options.headers);
    detailed(QStringLiteral("data:"));
    detailed(RequestLogText::body(options.body));
    // Only logs; the options go on unchanged.
    co_return RequestStep::next(std::move(options));
}

Task<ResponseStep> DetailedLogInterceptor::onResponse(HttpResponse response) {
    detailed(QStringLiteral("*** Response ***"));
    detailed(QStringLiteral("uri: ") + response.request.fullUrl());
    detailed(QStringLiteral("statusCode: ") + QString::number(response.statusCode));
    detailedHeaders(response.headers);
    detailed(QStringLiteral("Response Text:"));
    detailed(RequestLogText::responseData(response));
    co_return ResponseStep::next(std::move(response));
}

Task<ErrorStep> DetailedLogInterceptor::onError(HttpError error) {
    detailed(QStringLiteral("*** ") + HttpError::kTypeName + QStringLiteral(" ***:"));
    detailed(QStringLiteral("uri: ") + error.requestOptions().fullUrl());
    detailed(error.text());
    // Status and body lines appear only when the error carries a response, as a badResponse error
    // does; error.text() has already given the type name, kind and message.
    if (error.response()) {
        detailed(QStringLiteral("statusCode: ") + QString::number(error.response()->statusCode));
        detailed(RequestLogText::responseData(*error.response()));
    }
    co_return ErrorStep::next(std::move(error));
}

std::shared_ptr<HttpClient> HttpClientBuilder::instanceClient(Setup setup, Configure configure, int logType,
                                                              BaseOptions options) {
    auto client = std::make_shared<HttpClient>(std::move(options));
    client->interceptors().append(std::make_shared<RequestConfigureInterceptor>(std::move(configure)));
    // Any other logType, such as 0 or 1, adds no log interceptor.
    if (logType == 2) {
        client->interceptors().append(std::make_shared<CompactLogInterceptor>());
    } else if (logType == 3) {
        client->interceptors().append(std::make_shared<DetailedLogInterceptor>());
    }
    // setup runs last, so interceptors it appends come after the log, and the request changes they
    // make are not in the logged lines.
    if (setup) setup(*client);
    return client;
}
