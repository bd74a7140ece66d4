#pragma once

#include <QString>

#include "support/libs/rest/http/http_interceptor.h"

// One log line per request, response and error, with secrets masked; passes everything on unchanged.
// It also holds back responses whose address contains `slowRequestUrlPart` (debug slow-down).
class CompactLogInterceptor : public Interceptor {
public:
    // Written by the debug settings, read at each response.
    static inline QString slowRequestUrlPart;
    static inline int slowRequestDelayMs = 0;

    Task<RequestStep> onRequest(RequestOptions options) override;
    Task<ResponseStep> onResponse(HttpResponse response) override;
    Task<ErrorStep> onError(HttpError error) override;

    static QString requestLine(const RequestOptions& options);
    static QString responseLine(const HttpResponse& response);
    static QString errorLine(const HttpError& error);
};

// Text forms shared by the log interceptors; every secret is masked.
namespace RequestLogText {
// "{name: value, …}" of request headers.
QString requestHeaders(const HttpHeaders& headers);
// "name: v1, v2; name: v" of response headers.
QString responseHeaders(const HttpHeaders& headers);
// A map body as compact JSON, any other body as its text, none as "null".
QString body(const HttpBody& body);
// A map, or a list of maps, as compact JSON; anything else as its text.
QString responseData(const HttpResponse& response);
// A map as a map text ("{key: value, …}"), anything else as its text.
QString responseDataAsMapText(const HttpResponse& response);
}  // namespace RequestLogText
