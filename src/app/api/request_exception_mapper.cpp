/*
 * Maps an error response to a RequestException. A text body is first decoded as JSON when it
 * parses. The key comes from "error_code", or from mapText for bodies without that field. The
 * message comes from "error", then "detail", and otherwise the unknown-error text.
 */
#include "app/api/request_exception_mapper.h"

#include <stdexcept>

#include "app/app_translates.h"
#include "app/models/map_text.h"

namespace {
// A text body is read as JSON when it is JSON.
Json decodedBody(const HttpResponse& response) {
    // Parsing runs with exceptions off. The string "{\"error\":\"x\"}" becomes an object, while
    // text that is not JSON stays a string.
    if (!response.data.is_string()) return response.data;
    const std::string text = response.data.get<std::string>();
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_discarded() ? response.data : parsed;
}

std::optional<QString> nonBlank(const Json& body, const char* key) {
    if (!body.contains(key) || !body[key].is_string()) return std::nullopt;
    const QString text = QString::fromStdString(body[key].get<std::string>());
    if (text.trimmed().isEmpty()) return std::nullopt;
    return text;
}
}  // namespace

RequestException RequestExceptionMapper::instanceException(const HttpResponse& response) {
    const Json body = decodedBody(response);
    // A null or empty-string body gets no key; only the fallback message applies.
    const bool empty = body.is_null() || (body.is_string() && body.get<std::string>().empty());

    std::optional<QString> key;
    if (empty) {
    } else if (body.is_object() && body.contains("error_code")) {
        const Json& code = body["error_code"];
        if (code.is_string()) {
            key = QString::fromStdString(code.get<std::string>());
        } else if (!code.is_null()) {
            throw std::runtime_error("error_code of the error response is neither a text nor null");
        }
    } else {
        // Every other body goes through mapText, including objects without "error_code" and plain
        // strings.
        key = mapText(body);
    }

    std::optional<QString> message;
    if (body.is_object()) {
        // "error" wins over "detail". A value made only of whitespace counts as missing.
        message = nonBlank(body, "error");
        if (!message) message = nonBlank(body, "detail");
    }
    if (!message) message = AppTranslates::errorUnknown.toString();
    return RequestException(response, message, key);
}
