/*
 * Handles a client's failed requests after a 401 and repeats the request at most once, on the
 * retry client. Requests flagged "public" or "ignoreTokenError" pass through unchanged, as does
 * any error that is not a 401. If the token changed since the request was sent, the request is
 * repeated with the new token. Otherwise a renewal is awaited. If the renewal fails but the token
 * changed meanwhile, that token is used. Only when neither gives a new token is the failure
 * reported, and the original error passed on.
 */
#include "app/api/refresh_token_interceptor.h"

#include "app/services/service_auth.h"
#include "platform/crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/rest/request_error.h"
#include "support/utils/stack_trace.h"

namespace {
void debugLine(const QString& message, std::optional<QString> error = std::nullopt) {
    logWithoutCaller(LogLevel::debug, message, std::move(error));
}

bool isTrue(const QVariantMap& extra, const char* key) {
    return extra.value(QString::fromLatin1(key)).toBool();
}

QString bearer(const std::optional<AuthData>& data) {
    return data ? QStringLiteral("Bearer ") + data->accessToken : QString();
}

// An empty header removes Authorization, so a repeat made while no token is held sends no stale
// token.
void setBearer(RequestOptions& options, const QString& header) {
    if (header.isEmpty()) {
        options.headers.remove(QStringLiteral("Authorization"));
    } else {
        options.headers.set(QStringLiteral("Authorization"), header);
    }
}
}  // namespace

// A success resolves the original request. An HttpError from the repeat becomes the next error in
// the chain. Any other exception propagates.
Task<ErrorStep> RefreshTokenInterceptor::repeat(RequestOptions options) {
    auto client = retryClient_;
    try {
        HttpResponse response = co_await client->fetch(std::move(options));
        co_return ErrorStep::resolve(std::move(response));
    } catch (const HttpError& error) {
        co_return ErrorStep::next(error);
    }
}

Task<ErrorStep> RefreshTokenInterceptor::onErrorQueued(HttpError error) {
    RequestOptions options = error.requestOptions();
    if (isTrue(options.extra, "public") || isTrue(options.extra, "ignoreTokenError"))
        co_return ErrorStep::next(error);
    if (!error.response() || error.response()->statusCode != 401) co_return ErrorStep::next(error);
    const QString url = options.fullUrl();
    debugLine(QStringLiteral("[RefreshTokenInterceptor] on error ") + url);

    auto auth = di.get<ServiceAuth>();
    // With no token held there is nothing to renew, so the 401 passes on.
    if (!auth->authData()) co_return ErrorStep::next(error);

    const QString sent = options.headers.value(QStringLiteral("Authorization"));
    // The sent header differs from the held token when another request renewed first. For example,
    // if "Bearer A" was sent and "Bearer B" is now held, the request is repeated with B and no
    // renewal runs.
    if (sent != bearer(auth->authData())) {
        debugLine(
            QStringLiteral("[RefreshTokenInterceptor] Repeat request on error, because token changed ") +
            url);
        setBearer(options, bearer(auth->authData()));
        co_return co_await repeat(std::move(options));
    }

    debugLine(QStringLiteral("[RefreshTokenInterceptor] Try refresh token on error ") + url);
    // The failure is kept and handled after the catch block, because co_await may not appear
    // inside a handler.
    std::exception_ptr failure;
    try {
        const AuthData fresh = co_await auth->getNewToken(false);
        setBearer(options, QStringLiteral("Bearer ") + fresh.accessToken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        debugLine(QStringLiteral("[RefreshTokenInterceptor] Repeat request after refresh token ") + url);
        co_return co_await repeat(std::move(options));
    }

    debugLine(QStringLiteral("[RefreshTokenInterceptor] Failed refresh token"), error.text());
    // The token is read again because another renewal may have succeeded while this one was
    // failing.
    const QString now = bearer(auth->authData());
    if (now != sent) {
        debugLine(QStringLiteral("[RefreshTokenInterceptor] Repeat request on error after failed refresh, "
                                 "because token changed ") +
                  url);
        setBearer(options, now);
        co_return co_await repeat(std::move(options));
    }
    debugLine(QStringLiteral("[RefreshTokenInterceptor] Failed refresh token ") + url);
    // A renewal that failed with no response reports the original 401 through
    // failedRequestInterceptor_, with the response body attached and the request body never. Any
    // other failure is reported as an exception, with the error's own stack trace or else the
    // current one.
    bool networkFailure = false;
    QString stack;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& renewal) {
        networkFailure = !renewal.response();
    } catch (const ErrorWithStackTrace& traced) {
        stack = traced.stackTrace();
    } catch (...) {
    }
    if (networkFailure) {
        failedRequestInterceptor_.onError(error);
    } else {
        CrashReporting::instance().captureException(QStringLiteral("Error"), errorText(failure),
                                                    stack.isEmpty() ? stackTraceText() : stack);
    }
    co_return ErrorStep::next(error);
}
