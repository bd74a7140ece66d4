/*
 * Builds the one-line texts that CompactLogInterceptor writes for each request, response and
 * error, masking secrets along the way. Headers whose names are secret keys or cookies show the
 * mask instead of their value. JSON bodies are dumped to text, masked by SecretMask::maskJson and
 * parsed back. The hooks log under the tag "Request" and return the value unchanged. onResponse
 * can first hold back a response whose URL matches the debug setting.
 */
#include "support/libs/rest/compact_log_interceptor.h"

#include "support/libs/rest/rest_log.h"
#include "support/utils/secret_mask.h"

namespace {
const QString kTag = QStringLiteral("Request");

// Cookie and Set-Cookie are compared ignoring letter case; every other name is judged by
// SecretMask::isSecretKey.
bool isSecretHeader(const QString& name) {
    return SecretMask::isSecretKey(name) ||
           name.compare(QStringLiteral("Set-Cookie"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("Cookie"), Qt::CaseInsensitive) == 0;
}

QString headerValue(const HttpHeaders::Entry& entry) {
    // A header with several values shows them joined by ", "; a secret header shows one mask,
    // however many values it has.
    return isSecretHeader(entry.first) ? SecretMask::kMask : entry.second.join(QStringLiteral(", "));
}

// Scalars come back untouched, so a lone string is not masked here; the callers that may meet one
// use SecretMask::mask on it. The dump uses the replace handler so invalid UTF-8 cannot throw.
Json masked(const Json& value) {
    if (!value.is_object() && !value.is_array()) return value;
    const QString text = SecretMask::maskJson(
        QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
    // Parsing with exceptions off yields a discarded value; when the masked text no longer parses,
    // the whole value is replaced by the mask string.
    Json parsed = Json::parse(text.toStdString(), nullptr, false);
    return parsed.is_discarded() ? Json(SecretMask::kMask.toStdString()) : parsed;
}

QString compact(const Json& value) {
    return QString::fromStdString(masked(value).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Strings are written bare, without quotes: {"a":"x","b":[1,2]} becomes "{a: x, b: [1, 2]}".
// Nested values are handled by recursion.
QString mapText(const Json& value) {
    if (value.is_object()) {
        QStringList entries;
        for (const auto& [key, item] : value.items())
            entries.append(QString::fromStdString(key) + QStringLiteral(": ") + mapText(item));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (value.is_array()) {
        QStringList items;
        for (const auto& item : value) items.append(mapText(item));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// This is the fallback text for data that is neither a map nor a list of maps. A bytes response
// shows only its size, as in "<512 bytes>".
QString plainText(const HttpResponse& response) {
    if (response.request.responseType == ResponseType::bytes) {
        return QStringLiteral("<%1 bytes>").arg(response.bytes.size());
    }
    // Null data with no bytes gives an empty text, while null decoded from a body that has bytes
    // gives "null".
    if (response.data.is_null()) return response.bytes.isEmpty() ? QString() : QStringLiteral("null");
    if (response.data.is_string())
        return SecretMask::mask(QString::fromStdString(response.data.get<std::string>()));
    return QString::fromStdString(masked(response.data).dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString address(const RequestOptions& options) {
    return options.method + QLatin1Char(' ') + options.fullUrl();
}
}  // namespace

QString RequestLogText::requestHeaders(const HttpHeaders& headers) {
    QStringList entries;
    for (const auto& entry : headers.entries())
        entries.append(entry.first + QStringLiteral(": ") + headerValue(entry));
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Unlike request headers, entries are joined by "; " and have no braces, as in "a: 1; b: 2, 3".
QString RequestLogText::responseHeaders(const HttpHeaders& headers) {
    QStringList entries;
    for (const auto& entry : headers.entries())
        entries.append(entry.first + QStringLiteral(": ") + headerValue(entry));
    return entries.join(QStringLiteral("; "));
}

QString RequestLogText::body(const HttpBody& body) {
    switch (body.kind) {
        case HttpBody::Kind::none:
            return QStringLiteral("null");
        case HttpBody::Kind::json:
            // A JSON string body is masked as plain text and shown without quotes.
            if (body.json.is_string())
                return SecretMask::mask(QString::fromStdString(body.json.get<std::string>()));
            return compact(body.json);
        case HttpBody::Kind::form: {
            // Form fields are a map of the caller's, written like any map body.
            Json fields = Json::object();
            for (const auto& [name, value] : body.form) fields[name.toStdString()] = value.toStdString();
            return compact(fields);
        }
        case HttpBody::Kind::bytes:
            // Raw bytes are read as UTF-8 text and masked like any other string.
            return SecretMask::mask(QString::fromUtf8(body.bytes));
    }
    return QStringLiteral("null");
}

QString RequestLogText::responseData(const HttpResponse& response) {
    const Json& data = response.data;
    // std::all_of is true for an empty range, so an empty array counts as a list of maps and is
    // shown as "[]".
    const bool listOfMaps = data.is_array() && std::all_of(data.begin(), data.end(),
                                                           [](const Json& item) { return item.is_object(); });
    if (data.is_object() || listOfMaps) return compact(data);
    return plainText(response);
}

QString RequestLogText::responseDataAsMapText(const HttpResponse& response) {
    // Only objects get the map text; arrays, even of maps, fall back to plainText's compact JSON.
    if (response.data.is_object()) return mapText(masked(response.data));
    return plainText(response);
}

QString CompactLogInterceptor::requestLine(const RequestOptions& options) {
    return QStringLiteral("=> [") + address(options) + QStringLiteral("] headers[") +
           RequestLogText::requestHeaders(options.headers) + QStringLiteral("] data[") +
           RequestLogText::body(options.body) + QStringLiteral("]");
}

QString CompactLogInterceptor::responseLine(const HttpResponse& response) {
    return QStringLiteral("<= [") + address(response.request) + QStringLiteral("] code[") +
           QString::number(response.statusCode) + QStringLiteral("] headers[") +
           RequestLogText::responseHeaders(response.headers) + QStringLiteral("] data[") +
           RequestLogText::responseData(response) + QStringLiteral("]");
}

QString CompactLogInterceptor::errorLine(const HttpError& error) {
    const RequestOptions& options = error.requestOptions();
    const QString start = QStringLiteral("<= [") + address(options) + QStringLiteral("]");
    const QString headers = RequestLogText::requestHeaders(options.headers);
    // Without a response, line feeds in the error text become ", " so the entry stays on one line.
    if (!error.response()) {
        QString text = error.text();
        text.replace(QLatin1Char('\n'), QStringLiteral(", "));
        return start + QStringLiteral(" headers[") + headers + QStringLiteral("] Exception [") +
               HttpError::kTypeName + QStringLiteral("] [") + text + QStringLiteral("]");
    }
    const HttpResponse& response = *error.response();
    const QString code = QString::number(response.statusCode);
    // With a response, the status code appears twice, and the request's headers are shown rather
    // than the response's, next to the response data as map text.
    return start + QStringLiteral(" ERROR ") + code + QStringLiteral(" headers[") + headers +
           QStringLiteral("] [") + address(response.request) + QStringLiteral("] code[") + code +
           QStringLiteral("] data[") + RequestLogText::responseDataAsMapText(response) + QStringLiteral("]");
}

Task<RequestStep> CompactLogInterceptor::onRequest(RequestOptions options) {
    RestLog::info(kTag, requestLine(options));
    co_return RequestStep::next(std::move(options));
}

Task<ResponseStep> CompactLogInterceptor::onResponse(HttpResponse response) {
    // The settings are read once, so the check and the delay use the same pair even if the
    // settings change while the response waits.
    const QString part = slowRequestUrlPart;
    const int delayMs = slowRequestDelayMs;
    // An empty part or a delay of zero or less turns the slow-down off; otherwise the part is
    // matched anywhere in the URL, ignoring case.
    if (!part.isEmpty() && delayMs > 0 && response.request.fullUrl().toLower().contains(part.toLower())) {
        RestLog::error(kTag, QStringLiteral("!= [") + address(response.request) +
                                 QStringLiteral("] headers[") +
                                 RequestLogText::responseHeaders(response.headers) +
                                 QStringLiteral("] Запрос замедлен!"));
        // The response is held for the whole delay, and its normal line is logged only afterwards.
        co_await sleepFor(std::chrono::milliseconds(delayMs));
    }
    RestLog::info(kTag, responseLine(response));
    co_return ResponseStep::next(std::move(response));
}

Task<ErrorStep> CompactLogInterceptor::onError(HttpError error) {
    // The tag and the line together read "Request <= […] …", as the error line is meant to.
    RestLog::error(kTag, errorLine(error));
    co_return ErrorStep::next(std::move(error));
}
