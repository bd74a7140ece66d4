/*
 * Turns a failed HTTP call into a crash report. onError picks one of two forms. An error with no
 * response becomes an exception report. Any other error becomes an event whose text comes from
 * eventText and whose extra data comes from eventExtra. Headers, bodies and texts are passed
 * through SecretMask first. The two BodyLimit fields are fixed at construction and decide,
 * separately for the request and the response, whether a body goes with the event.
 */
#include "app/api/failed_request_interceptor.h"

#include <QJsonArray>
#include <QUrl>

#include "platform/crash_reporting.h"
#include "support/utils/secret_mask.h"

namespace {
// With small, a body of exactly 4000 characters is attached and one of 4001 is not. The final
// return covers a value outside the enum.
bool allows(FailedRequestInterceptor::BodyLimit limit, qsizetype length) {
    switch (limit) {
        case FailedRequestInterceptor::BodyLimit::never:
            return false;
        case FailedRequestInterceptor::BodyLimit::small:
            return length <= FailedRequestInterceptor::smallBodyLimit;
        case FailedRequestInterceptor::BodyLimit::always:
            return true;
    }
    return false;
}

// Masking depends on the body kind. JSON is serialised again and masked as JSON. A form is masked
// in its encoded form. Raw bytes are read as UTF-8 and masked as plain text. No body gives an
// empty string, which eventExtra then leaves out.
QString requestBodyText(const HttpBody& body) {
    switch (body.kind) {
        case HttpBody::Kind::none:
            return {};
        case HttpBody::Kind::json:
            return SecretMask::maskJson(QString::fromStdString(body.json.dump()));
        case HttpBody::Kind::form:
            return SecretMask::maskForm(QString::fromUtf8(body.encoded()));
        case HttpBody::Kind::bytes:
            return SecretMask::mask(QString::fromUtf8(body.bytes));
    }
    return {};
}

// Returns an empty string when the body is not an object, lacks the key, or holds a non-string
// value there, so a numeric "code" is ignored.
QString textOf(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return {};
    return QString::fromStdString(body[key].get<std::string>());
}
}  // namespace

QString FailedRequestInterceptor::eventText(const HttpError& error) {
    const auto& request = error.requestOptions();
    // An error without a response reports status 0.
    const int status = error.response() ? error.response()->statusCode : 0;
    return QStringLiteral("Failed ") + request.method + QLatin1Char(' ') + request.fullUrl() +
           QStringLiteral(",  status code: ") + QString::number(status);
}

// The response is dereferenced without a check, so callers may only pass errors that have one;
// onError checks this before calling.
QJsonObject FailedRequestInterceptor::eventExtra(const HttpError& error) const {
    const auto& options = error.requestOptions();
    const auto& response = *error.response();
    const QUrl uri = options.uri();

    QJsonObject headers;
    // Several values of one header are joined with ", ". A header whose name SecretMask treats as
    // secret is replaced whole by the mask.
    for (const auto& [name, values] : options.headers.entries()) {
        headers.insert(name,
                       SecretMask::isSecretKey(name) ? SecretMask::kMask : values.join(QStringLiteral(", ")));
    }
    // The URL is stored without its query. The query goes under its own key below, and only when
    // it is not empty.
    QJsonObject request{{QStringLiteral("url"), uri.toString(QUrl::RemoveQuery | QUrl::FullyEncoded)},
                        {QStringLiteral("method"), options.method},
                        {QStringLiteral("headers"), headers}};
    if (!uri.query().isEmpty()) request.insert(QStringLiteral("query"), uri.query(QUrl::FullyEncoded));
    const QString requestBody = requestBodyText(options.body);
    // The limit is checked against the masked text's length, not the raw body's length.
    if (!requestBody.isEmpty() && allows(requestBodyLimit_, requestBody.size())) {
        request.insert(QStringLiteral("data"), requestBody);
    }

    QJsonObject answer{{QStringLiteral("status_code"), response.statusCode}};
    const QString responseBody = SecretMask::mask(response.text());
    if (!responseBody.isEmpty() && allows(responseBodyLimit_, responseBody.size())) {
        answer.insert(QStringLiteral("data"), responseBody);
    }
    // body_size is added only when content-length parses as a non-negative integer. A missing or
    // malformed header makes toLongLong fail, and the size is left out.
    bool sized = false;
    const qlonglong size = response.headers.value(QStringLiteral("content-length")).toLongLong(&sized);
    if (sized && size >= 0) answer.insert(QStringLiteral("body_size"), size);

    QJsonObject tags{{QStringLiteral("status_code"), QString::number(response.statusCode)}};
    if (const QString detail = textOf(response.data, "detail"); !detail.isEmpty()) {
        tags.insert(QStringLiteral("error_message"), detail);
    }
    // "code" is preferred over "error_code". For example, {"code": "", "error_code": "E1"} gives
    // an empty "code", so the tag becomes "E1".
    QString code = textOf(response.data, "code");
    if (code.isEmpty()) code = textOf(response.data, "error_code");
    if (!code.isEmpty()) tags.insert(QStringLiteral("error_code"), code);

    return QJsonObject{
        {QStringLiteral("mechanism"), QJsonObject{{QStringLiteral("type"), QStringLiteral("HttpClient")},
                                                  {QStringLiteral("description"), error.message()}}},
        {QStringLiteral("request"), request},
        {QStringLiteral("response"), answer},
        {QStringLiteral("transaction"), uri.path()},
        {QStringLiteral("tags"), tags}};
}

// The exception form carries the error's type name and text but no stack trace.
void FailedRequestInterceptor::onError(const HttpError& error) const {
    auto& reporting = CrashReporting::instance();
    if (!error.response()) {
        reporting.captureException(HttpError::kTypeName, error.text(), QString());
        return;
    }
    reporting.captureEvent(SecretMask::mask(eventText(error)), eventExtra(error));
}
