/*
 * Sends HTTP requests through a QNetworkAccessManager and runs each call through a chain of
 * interceptors. get, post and put build RequestOptions from the client's base options, and fetch
 * passes them through every interceptor's onRequest. Unless an interceptor has resolved or
 * rejected the call, transmit then sends it. fetch then runs onResponse on a response or onError
 * on an error, in the same chain order. transmit watches one exchange through a shared Exchange
 * state that the reply's signal handlers and timers update. Once the reply finishes, these flags
 * decide which HttpError is thrown; otherwise the reply becomes an HttpResponse.
 */
#include "support/libs/rest/http/http_client.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
using std::chrono::milliseconds;

// Example: ("The connection", 5000 ms) gives "The connection took longer than 5000 ms".
QString limitText(const char* what, milliseconds limit) {
    return QStringLiteral("%1 took longer than %2 ms").arg(QLatin1String(what)).arg(limit.count());
}

// An error a hook threw instead of returning a step.
HttpError asHttpError(std::exception_ptr error, const RequestOptions& options,
                      std::optional<HttpResponse> response = std::nullopt) {
    // The exception is rethrown to check its type: an HttpError is returned as it is, and anything
    // else is wrapped as an unknown error that keeps the given response.
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& httpError) {
        return httpError;
    } catch (...) {
        return HttpError(HttpErrorType::unknown, options, std::move(response),
                         errorText(std::current_exception()));
    }
}

// These codes mean the host could not be reached or the link dropped, and they become
// connectionError; every other code without an HTTP status becomes unknown.
bool isConnectionFailure(QNetworkReply::NetworkError code) {
    switch (code) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return true;
        default:
            return false;
    }
}

// A bytes response type or an empty body gives null. JSON that fails to parse, and every other
// type, falls back to the body as a string; for example "abc" with the json type becomes the
// string "abc".
Json decodeBody(const QByteArray& bytes, ResponseType type) {
    if (type == ResponseType::bytes || bytes.isEmpty()) return nullptr;
    if (type == ResponseType::json) {
        Json parsed = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
        if (!parsed.is_discarded()) return parsed;
    }
    return QString::fromUtf8(bytes).toStdString();  // malformed bytes replaced, so it always dumps
}

// Only the path before '?' is checked, and a segment must equal the encoded form exactly:
// "/a/%2e/b" matches, "/a/%2E%2Ex" does not.
bool hasDotSegment(const QString& url) {
    const QString path = url.section(QLatin1Char('?'), 0, 0);
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (segment.compare(QStringLiteral("%2E"), Qt::CaseInsensitive) == 0 ||
            segment.compare(QStringLiteral("%2E%2E"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The phases of one exchange and the limit that watches each of them.
struct Exchange {
    // The phase only moves forward; once it is receiving, upload progress no longer changes it or
    // re-arms a timer.
    enum class Phase { connecting, sending, receiving };
    Phase phase = Phase::connecting;
    // This holds the limit that fired; the timer callback ignores later expiries once it is set.
    std::optional<HttpErrorType> timedOut;
    bool cancelled = false;
    bool redirectRefused = false;
    bool tooLarge = false;
    // Only one timer runs at a time, because arming a new limit cancels the previous one.
    Clock::Timer timer;
};
}  // namespace

HttpClient::HttpClient(BaseOptions options)
    : options_(std::move(options)), network_(std::make_unique<QNetworkAccessManager>()) {}

// release gives up ownership, so the unique_ptr destructor does nothing, and the manager is
// removed by the event loop later.
HttpClient::~HttpClient() {
    // An abort ends the awaited call from inside the reply's own code; a client dropped right then
    // must not delete the reply (a child of the manager) under it.
    network_.release()->deleteLater();
}

// Only the client's base options are copied here; body, query and extra are left for request() to
// fill.
RequestOptions HttpClient::newRequest(const QString& method, const QString& path) const {
    RequestOptions request;
    request.method = method;
    request.baseUrl = options_.baseUrl;
    request.path = path;
    request.headers = options_.headers;
    request.connectTimeout = options_.connectTimeout;
    request.sendTimeout = options_.sendTimeout;
    request.receiveTimeout = options_.receiveTimeout;
    request.responseType = options_.responseType;
    return request;
}

Task<HttpResponse> HttpClient::get(const QString& path, QList<std::pair<QString, QString>> query,
                                   QVariantMap extra) {
    return request(QStringLiteral("GET"), path, {}, std::move(query), std::move(extra));
}

Task<HttpResponse> HttpClient::post(const QString& path, HttpBody body,
                                    QList<std::pair<QString, QString>> query, QVariantMap extra) {
    return request(QStringLiteral("POST"), path, std::move(body), std::move(query), std::move(extra));
}

Task<HttpResponse> HttpClient::put(const QString& path, HttpBody body,
                                   QList<std::pair<QString, QString>> query, QVariantMap extra) {
    return request(QStringLiteral("PUT"), path, std::move(body), std::move(query), std::move(extra));
}

Task<HttpResponse> HttpClient::request(const QString& method, const QString& path, HttpBody body,
                                       QList<std::pair<QString, QString>> query, QVariantMap extra) {
    RequestOptions options = newRequest(method, path);
    // A Content-Type the caller already set is kept; otherwise a non-empty body gets its own
    // default type.
    if (!body.isEmpty() && !options.headers.contains(QStringLiteral("Content-Type"))) {
        options.headers.set(QStringLiteral("content-type"), body.defaultContentType());
    }
    options.body = std::move(body);
    options.queryParameters = std::move(query);
    options.extra = std::move(extra);
    return fetch(std::move(options));
}

Task<HttpResponse> HttpClient::fetch(RequestOptions options) {
    // A snapshot, so that interceptors added meanwhile do not change a call in flight.
    const auto chain = interceptors_.items();
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;

    // A next step passes its options on to the following interceptor. A resolve or reject step, or
    // a throw, stops the request chain at once.
    for (const auto& interceptor : chain) {
        try {
            RequestStep step = co_await interceptor->onRequest(options);
            if (step.isNext()) {
                options = std::move(step.value());
                continue;
            }
            if (step.isResolve()) {
                response = std::move(step.response());
            } else {
                error = std::move(step.error());
            }
        } catch (...) {
            error = asHttpError(std::current_exception(), options);
        }
        break;
    }

    // The network is used only when no interceptor has already produced a response or an error.
    if (!response && !error) {
        try {
            response = co_await transmit(options);
        } catch (...) {
            error = asHttpError(std::current_exception(), options);
        }
    }

    // Each onResponse sees the response from the one before it. A resolve ends the chain with that
    // response. A reject or a throw turns the call into an error.
    if (response) {
        for (const auto& interceptor : chain) {
            try {
                ResponseStep step = co_await interceptor->onResponse(*response);
                if (step.isNext()) {
                    response = std::move(step.value());
                    continue;
                }
                if (step.isResolve()) {
                    response = std::move(step.response());
                } else {
                    error = std::move(step.error());
                    response.reset();
                }
            } catch (...) {
                error = asHttpError(std::current_exception(), options, response);
                response.reset();
            }
            break;
        }
        // A response that survived the chain is the result; otherwise `error` is set here, because
        // the code above always sets one of the two.
        if (response) co_return std::move(*response);
    }

    // Each onError sees the error as changed by the one before it. A resolve recovers the call
    // with a response, and a reject stops the chain with its error. A throw leaves at once and
    // skips the remaining interceptors.
    for (const auto& interceptor : chain) {
        ErrorStep step = ErrorStep::reject(*error);
        try {
            step = co_await interceptor->onError(*error);
        } catch (...) {
            throw asHttpError(std::current_exception(), options);
        }
        if (step.isNext()) {
            error = std::move(step.value());
            continue;
        }
        if (step.isResolve()) co_return std::move(step.response());
        error = std::move(step.error());
        break;
    }
    // This is reached after every interceptor passed the error on, after a reject, or with an
    // empty chain.
    throw std::move(*error);
}

Task<HttpResponse> HttpClient::transmit(RequestOptions options) {
    if (hasDotSegment(options.fullUrl())) {
        // QUrl decodes "%2E" and the network layer then resolves dot segments, which would send the
        // request to another resource; such a segment from outside input fails the call instead.
        throw HttpError(HttpErrorType::unknown, options, std::nullopt,
                        QStringLiteral("A path segment cannot be \".\" or \"..\""));
    }
    QNetworkRequest request(options.uri());
    // Redirects are checked here: one must not carry the bearer token to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Several values of one header are sent as a single raw header joined by ", ".
    for (const auto& [name, values] : options.headers.entries()) {
        request.setRawHeader(name.toUtf8(), values.join(QStringLiteral(", ")).toUtf8());
    }
    // This repeats request()'s default for options that reach fetch directly, without going
    // through request().
    if (!options.body.isEmpty() && !options.headers.contains(QStringLiteral("Content-Type"))) {
        request.setRawHeader("Content-Type", options.body.defaultContentType().toUtf8());
    }
    const QByteArray payload = options.body.encoded();

    // A token cancelled before sending fails the call without touching the network.
    if (options.cancelToken && options.cancelToken->isCancelled()) {
        throw HttpError(HttpErrorType::cancel, options, std::nullopt,
                        QStringLiteral("The request was cancelled"));
    }

    // The custom deleter uses deleteLater, so the reply is freed by the event loop and not while
    // it may still be delivering signals.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network_->sendCustomRequest(request, options.method.toUtf8(), payload),
        [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* raw = reply.get();

    // Qt's own transfer timeout only measures inactivity, so each phase has its own timer. The
    // network layer shows no sign of the connection before a request body goes out, so for a
    // request without body the connect limit also covers the wait for the first byte of the answer.
    auto exchange = std::make_shared<Exchange>();
    // The handlers hold only a weak reference, so a timer or signal that outlives this coroutine
    // finds no state and does nothing.
    std::weak_ptr<Exchange> weak = exchange;
    // arm replaces the running timer. When the timer fires on an unfinished reply and no limit has
    // fired yet, it records the kind and aborts the reply.
    auto arm = [weak, raw](milliseconds limit, HttpErrorType kind) {
        auto state = weak.lock();
        if (!state) return;
        state->timer.cancel();
        state->timer = Clock::instance().singleShot(limit, [weak, raw, kind] {
            auto state = weak.lock();
            if (!state || state->timedOut || raw->isFinished()) return;
            state->timedOut = kind;
            raw->abort();
        });
    };
    // Each upload chunk re-arms the send timer, so the send limit counts from the latest chunk and
    // not from the start.
    auto enterSending = [weak, arm, limit = options.sendTimeout] {
        auto state = weak.lock();
        if (!state) return;
        if (state->phase == Exchange::Phase::connecting) state->phase = Exchange::Phase::sending;
        if (state->phase == Exchange::Phase::sending) arm(limit, HttpErrorType::sendTimeout);
    };
    // Every response signal re-arms the receive limit. With a 10000 ms limit, an answer that sends
    // a chunk every 5 s never times out.
    auto enterReceiving = [weak, arm, limit = options.receiveTimeout] {
        auto state = weak.lock();
        if (!state) return;
        state->phase = Exchange::Phase::receiving;
        arm(limit, HttpErrorType::receiveTimeout);
    };
    // The connect limit starts before any reply signal can arrive.
    arm(options.connectTimeout, HttpErrorType::connectionTimeout);
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw, [enterSending](qint64 sent, qint64) {
        // Progress reports with zero bytes sent, as for a request without body, do not leave the
        // connecting phase.
        if (sent > 0) enterSending();
    });
    QObject::connect(raw, &QNetworkReply::requestSent, raw, enterReceiving);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, enterReceiving);
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, enterReceiving);
    // A limit of zero or less turns the size check off.
    if (options.maxResponseBytes > 0) {
        // Checked as the body arrives, so an endless answer is cut off instead of filling memory.
        auto checkSize = [weak, raw, limit = options.maxResponseBytes](qint64 received) {
            auto state = weak.lock();
            if (!state || raw->isFinished() || state->tooLarge) return;
            const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
            // Either the bytes received so far or a declared Content-Length over the limit aborts
            // the reply. Called with 0 on metadata, a limit of 1000 and a Content-Length of 5000
            // stop it before any body arrives.
            if (received > limit || (declared.isValid() && declared.toLongLong() > limit)) {
                state->tooLarge = true;
                raw->abort();
            }
        };
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [checkSize] { checkSize(0); });
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [checkSize](qint64 received, qint64) { checkSize(received); });
    }
    const QUrl origin = request.url();
    // A relative target is resolved against the first URL of the call, and every hop is compared
    // with that origin. Emitting redirectAllowed is what lets a same-origin redirect go on under
    // the user-verified policy.
    QObject::connect(raw, &QNetworkReply::redirected, raw, [weak, raw, origin](const QUrl& target) {
        const QUrl resolved = origin.resolved(target);
        if (resolved.scheme() == origin.scheme() && resolved.host() == origin.host() &&
            resolved.port() == origin.port()) {
            emit raw->redirectAllowed();
            return;
        }
        if (auto state = weak.lock()) state->redirectRefused = true;
        raw->abort();
    });
    if (options.cancelToken) {
        // A cancel during the exchange aborts the reply and sets a flag so that the abort is
        // reported as a cancellation.
        options.cancelToken->onCancel([weak, raw] {
            auto state = weak.lock();
            if (!state || raw->isFinished()) return;
            state->cancelled = true;
            raw->abort();
        });
    }

    // This resumes once the reply has finished, whether normally or through one of the aborts
    // above.
    co_await raw;
    // The timer and the cancel callback are cleared first, so neither can reach the reply after
    // this point.
    exchange->timer.cancel();
    if (options.cancelToken) options.cancelToken->onCancel(nullptr);

    // An abort shows up as a generic reply error, so the flags recorded by the handlers name the
    // real cause; they are checked in the order timeout, redirect, size, cancel.
    if (exchange->timedOut) {
        const auto kind = *exchange->timedOut;
        const QString message = kind == HttpErrorType::connectionTimeout
                                    ? limitText("The connection", options.connectTimeout)
                                : kind == HttpErrorType::sendTimeout
                                    ? limitText("Sending the request", options.sendTimeout)
                                    : limitText("Receiving the response", options.receiveTimeout);
        throw HttpError(kind, options, std::nullopt, message);
    }
    if (exchange->redirectRefused) {
        throw HttpError(HttpErrorType::unknown, options, std::nullopt,
                        QStringLiteral("A redirect to another origin was refused"));
    }
    if (exchange->tooLarge) {
        throw HttpError(HttpErrorType::unknown, options, std::nullopt,
                        QStringLiteral("The response is longer than %1 bytes").arg(options.maxResponseBytes));
    }
    if (exchange->cancelled) {
        throw HttpError(HttpErrorType::cancel, options, std::nullopt,
                        QStringLiteral("The request was cancelled"));
    }

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // With no HTTP status, no answer arrived, and the network error code decides the error kind.
    if (!status.isValid()) {
        const auto code = raw->error();
        const auto kind = isConnectionFailure(code) ? HttpErrorType::connectionError : HttpErrorType::unknown;
        throw HttpError(kind, options, std::nullopt, raw->errorString());
    }

    HttpResponse response;
    response.statusCode = status.toInt();
    response.statusMessage = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    for (const auto& [name, value] : raw->rawHeaderPairs()) {
        // Qt joins repeated "Set-Cookie" headers with line feeds.
        for (const auto& part : value.split('\n'))
            response.headers.add(QString::fromLatin1(name), QString::fromUtf8(part));
    }
    // The raw bytes are kept alongside the decoded data.
    response.bytes = raw->readAll();
    response.data = decodeBody(response.bytes, options.responseType);
    response.request = std::move(options);
    // A status outside 200–299 is an error that still carries the full response. The options and
    // the code are copied before the response is moved into it, so no argument reads the
    // moved-from response. For example, 404 gives "The server answered with status 404".
    if (response.statusCode < 200 || response.statusCode > 299) {
        RequestOptions requestOptions = response.request;
        const int code = response.statusCode;
        throw HttpError(HttpErrorType::badResponse, std::move(requestOptions), std::move(response),
                        QStringLiteral("The server answered with status %1").arg(code));
    }
    co_return response;
}
