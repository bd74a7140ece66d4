#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "support/libs/json_models/json_serializable_model.h"

// Header fields in the order they were set; names compare without regard to letter case.
class HttpHeaders {
public:
    using Entry = std::pair<QString, QStringList>;

    // Replaces every value of `name` with `value`.
    void set(const QString& name, const QString& value);
    // Adds one more value to `name` (repeated response headers such as "Set-Cookie").
    void add(const QString& name, const QString& value);
    void remove(const QString& name);
    bool contains(const QString& name) const;
    // The values of `name` joined with ", "; empty when absent.
    QString value(const QString& name) const;
    const QList<Entry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

private:
    qsizetype indexOf(const QString& name) const;
    QList<Entry> entries_;
};

// A request body: none, JSON, form fields or raw bytes.
struct HttpBody {
    enum class Kind { none, json, form, bytes };
    using Fields = QList<std::pair<QString, QString>>;

    Kind kind = Kind::none;
    Json json;
    Fields form;
    QByteArray bytes;
    QString contentType;

    static HttpBody fromJson(Json value);
    // Form fields, percent-encoded one by one when sent (a "+" in a value is sent as "%2B").
    static HttpBody fromForm(Fields fields);
    static HttpBody fromBytes(QByteArray bytes, QString contentType);

    bool isEmpty() const { return kind == Kind::none; }
    QByteArray encoded() const;
    QString defaultContentType() const;
};

enum class ResponseType { json, plain, bytes };

// Lets a caller abort a request it started.
class CancelToken {
public:
    void cancel();
    bool isCancelled() const { return cancelled_; }
    void onCancel(std::function<void()> callback) { callback_ = std::move(callback); }

private:
    bool cancelled_ = false;
    std::function<void()> callback_;
};

// Everything that describes one outgoing request; interceptors may change it before it is sent.
struct RequestOptions {
    QString method = QStringLiteral("GET");
    QString baseUrl;
    // Appended to `baseUrl` unless it is an absolute http(s) address. Path segments taken from
    // outside must be percent-encoded by the caller (`encodePathSegment`).
    QString path;
    QList<std::pair<QString, QString>> queryParameters;
    HttpHeaders headers;
    HttpBody body;
    ResponseType responseType = ResponseType::json;
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    // A body longer than this many bytes fails the call as it arrives; 0 takes any length.
    qint64 maxResponseBytes = 0;
    // Values that travel with the request for the interceptors (such as "not_auth").
    QVariantMap extra;
    std::shared_ptr<CancelToken> cancelToken;

    // The full address, percent-encoded: base, path and query.
    QString fullUrl() const;
    QUrl uri() const;
};

// One path segment from outside input, percent-encoded ("." and ".." included), so that it can
// never change which resource a path names.
QString encodePathSegment(const QString& segment);

struct HttpResponse {
    RequestOptions request;
    int statusCode = 0;
    QString statusMessage;
    HttpHeaders headers;
    QByteArray bytes;
    // The decoded body: JSON for `ResponseType::json` (a body that is not JSON as a JSON string),
    // a JSON string for `plain`, null for `bytes` and for an empty body.
    Json data;

    QString text() const { return QString::fromUtf8(bytes); }
};

enum class HttpErrorType {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badResponse,
    cancel,
    connectionError,
    unknown
};

QString httpErrorTypeName(HttpErrorType type);

// A failed HTTP call. Its text names the kind and the address, never the headers or the body.
class HttpError : public std::exception {
public:
    HttpError(HttpErrorType type, RequestOptions requestOptions, std::optional<HttpResponse> response,
              QString message);

    HttpErrorType type() const { return type_; }
    const RequestOptions& requestOptions() const { return requestOptions_; }
    RequestOptions& requestOptions() { return requestOptions_; }
    const std::optional<HttpResponse>& response() const { return response_; }
    const QString& message() const { return message_; }
    QString text() const { return QString::fromStdString(what_); }
    const char* what() const noexcept override { return what_.c_str(); }

    static inline const QString kTypeName = QStringLiteral("HttpError");

private:
    HttpErrorType type_;
    RequestOptions requestOptions_;
    std::optional<HttpResponse> response_;
    QString message_;
    std::string what_;
};
