/*
 * Implements the value types of a request and its response. HttpHeaders searches its entries one
 * by one with a case-insensitive name compare. HttpBody turns its kind into the bytes to send and
 * a content type. RequestOptions builds the address from base, path and query with the same
 * percent-encoding as form bodies. HttpError builds its what() text once, from the type name, the
 * kind and the message.
 */
#include "support/libs/rest/http/http_types.h"

namespace {
QByteArray percentEncoded(const QString& text) {
    // Qt's toPercentEncoding leaves only letters, digits and "-._~" unescaped, so a '&', '=', '+'
    // or space inside a name or value cannot split a pair.
    return QUrl::toPercentEncoding(text);
}
}  // namespace

qsizetype HttpHeaders::indexOf(const QString& name) const {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        // The first match wins; e.g. set("Accept") after set("accept") updates the existing entry
        // and keeps its first spelling of the name.
        if (entries_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void HttpHeaders::set(const QString& name, const QString& value) {
    const auto index = indexOf(name);
    if (index < 0) {
        // A new name goes to the end, keeping the order in which headers were first set.
        entries_.append({name, QStringList{value}});
    } else {
        entries_[index].second = QStringList{value};
    }
}

void HttpHeaders::add(const QString& name, const QString& value) {
    const auto index = indexOf(name);
    if (index < 0) {
        entries_.append({name, QStringList{value}});
    } else {
        entries_[index].second.append(value);
    }
}

void HttpHeaders::remove(const QString& name) {
    const auto index = indexOf(name);
    // Removes a single entry; set and add never create a second entry for a name, so this clears
    // the name entirely.
    if (index >= 0) entries_.removeAt(index);
}

bool HttpHeaders::contains(const QString& name) const {
    return indexOf(name) >= 0;
}

QString HttpHeaders::value(const QString& name) const {
    const auto index = indexOf(name);
    // E.g. values "a" and "b" added under one name give "a, b".
    return index < 0 ? QString() : entries_[index].second.join(QStringLiteral(", "));
}

HttpBody HttpBody::fromJson(Json value) {
    HttpBody body;
    body.kind = Kind::json;
    body.json = std::move(value);
    return body;
}

HttpBody HttpBody::fromForm(Fields fields) {
    HttpBody body;
    body.kind = Kind::form;
    body.form = std::move(fields);
    return body;
}

HttpBody HttpBody::fromBytes(QByteArray bytes, QString contentType) {
    HttpBody body;
    body.kind = Kind::bytes;
    body.bytes = std::move(bytes);
    body.contentType = std::move(contentType);
    return body;
}

QByteArray HttpBody::encoded() const {
    switch (kind) {
        case Kind::none:
            return {};
        case Kind::json:
            return QByteArray::fromStdString(json.dump());
        case Kind::form: {
            QByteArrayList parts;
            // E.g. fields (q, "a b") and (x, "1+1") give "q=a%20b&x=1%2B1".
            for (const auto& [name, value] : form)
                parts.append(percentEncoded(name) + '=' + percentEncoded(value));
            return parts.join('&');
        }
        case Kind::bytes:
            return bytes;
    }
    return {};
}

QString HttpBody::defaultContentType() const {
    // An explicit contentType wins for every kind, none included.
    if (!contentType.isEmpty()) return contentType;
    switch (kind) {
        case Kind::json:
            return QStringLiteral("application/json; charset=utf-8");
        case Kind::form:
            return QStringLiteral("application/x-www-form-urlencoded");
        case Kind::bytes:
            return QStringLiteral("application/octet-stream");
        case Kind::none:
            break;
    }
    // Kind none without an explicit type yields an empty string.
    return {};
}

void CancelToken::cancel() {
    // A second cancel does nothing, so the callback runs at most once.
    if (cancelled_) return;
    cancelled_ = true;
    // The stored callback is cleared before it is called, so it is not kept after it runs.
    if (callback_) std::exchange(callback_, nullptr)();
}

QString RequestOptions::fullUrl() const {
    const bool absolute = path.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                          path.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    QString url = absolute ? path : baseUrl + path;
    if (!queryParameters.isEmpty()) {
        QStringList parts;
        for (const auto& [name, value] : queryParameters) {
            parts.append(QString::fromLatin1(percentEncoded(name) + '=' + percentEncoded(value)));
        }
        // A path that already has a query gets '&'; e.g. "/s?x=1" with query (q, "a b") gives
        // "/s?x=1&q=a%20b".
        url += (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
               parts.join(QLatin1Char('&'));
    }
    return url;
}

QUrl RequestOptions::uri() const {
    // In StrictMode a malformed address gives an invalid QUrl and is not corrected.
    return QUrl::fromEncoded(fullUrl().toUtf8(), QUrl::StrictMode);
}

QString encodePathSegment(const QString& segment) {
    // The '/' character is encoded as %2F, so one segment cannot add path levels.
    QString encoded = QString::fromLatin1(percentEncoded(segment));
    // "." and ".." are unreserved, so they need their own escape to stay a plain name.
    if (encoded == QStringLiteral(".")) return QStringLiteral("%2E");
    if (encoded == QStringLiteral("..")) return QStringLiteral("%2E%2E");
    return encoded;
}

QString httpErrorTypeName(HttpErrorType type) {
    switch (type) {
        case HttpErrorType::connectionTimeout:
            return QStringLiteral("connection timeout");
        case HttpErrorType::sendTimeout:
            return QStringLiteral("send timeout");
        case HttpErrorType::receiveTimeout:
            return QStringLiteral("receive timeout");
        case HttpErrorType::badResponse:
            return QStringLiteral("bad response");
        case HttpErrorType::cancel:
            return QStringLiteral("request cancelled");
        case HttpErrorType::connectionError:
            return QStringLiteral("connection error");
        case HttpErrorType::unknown:
            break;
    }
    // Both unknown and a value outside the enum end here.
    return QStringLiteral("unknown");
}

// what_ is built only here, so a later change through the non-const requestOptions() leaves the
// text as it was.
HttpError::HttpError(HttpErrorType type, RequestOptions requestOptions, std::optional<HttpResponse> response,
                     QString message)
    : type_(type),
      requestOptions_(std::move(requestOptions)),
      response_(std::move(response)),
      message_(std::move(message)),
      what_((kTypeName + QStringLiteral(" [") + httpErrorTypeName(type_) + QStringLiteral("]: ") + message_)
                .toStdString()) {}
