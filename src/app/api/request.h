#pragma once

#include <QString>
#include <memory>

#include "app/api/failed_request_interceptor.h"
#include "app/api/request_exception_mapper.h"
#include "app/app_translates.h"
#include "app/models/errors.h"
#include "support/libs/rest/request_base.h"

namespace request_detail {
// Crash report of a failure, with the error's own stack trace when it carries one.
void reportError(const std::exception_ptr& error, const QString& stackTrace = {});
// A 401 while a token is held, with token errors caught: the token and the pairing must go.
bool takeTokenError(const HttpError& error, bool isAutoCatchTokenError);
void clearApp();
void showAlert(const QString& text, const QString& debugMessage);
}  // namespace request_detail

// The application's request: crash reports for every failure, the 401 while a token is held (token
// and pairing dropped, the authorisation text shown), and default error alerts. Make it with
// std::make_shared and keep it until `send` has finished.
template <class T>
class Request : public RequestBase<T> {
public:
    using Base = RequestBase<T>;
    using Details = typename Base::Details;

    explicit Request(Task<T> future, bool isAutoCatchTokenError = true, bool isShowDefaultErrors = true)
        : Base(std::make_shared<RequestExceptionMapper>(), std::move(future)),
          isAutoCatchTokenError(isAutoCatchTokenError),
          isShowDefaultErrors(isShowDefaultErrors),
          connectionErrorText(AppTranslates::errorConnection.toString()),
          fallbackErrorText(AppTranslates::errorUnknown.toString()) {
        if (!isShowDefaultErrors) return;
        this->onErrorNetworkDefault([this](const RequestError& error) {
            debugMessage = error.text();
            this->displayError(connectionErrorText);
        });
        this->onErrorApiDefault([this](const RequestException& error) {
            debugMessage = error.toString();
            this->displayError(error.displayText);
        });
        this->onErrorUnhandledDefault([this](const RequestError& error) {
            debugMessage = error.text();
            this->displayError(fallbackErrorText);
        });
        this->setDisplayFunction([this](const std::optional<QString>& text) {
            if (text) request_detail::showAlert(*text, debugMessage);
        });
    }

    const bool isAutoCatchTokenError;
    const bool isShowDefaultErrors;
    const QString connectionErrorText;
    const QString fallbackErrorText;
    QString debugMessage;

    static inline const FailedRequestInterceptor failedRequestInterceptor{
        FailedRequestInterceptor::BodyLimit::small, FailedRequestInterceptor::BodyLimit::small};

protected:
    Details catchErrorNetwork(std::exception_ptr error) override {
        request_detail::reportError(error);
        return Base::catchErrorNetwork(std::move(error));
    }

    Details catchErrorApiHttpException(const HttpError& error) override {
        failedRequestInterceptor.onError(error);
        if (request_detail::takeTokenError(error, isAutoCatchTokenError)) {
            this->hideProgress();
            this->displayError(AppTranslates::authErrorTitle.toString());
            request_detail::clearApp();
        }
        return Base::catchErrorApiHttpException(error);
    }

    Details catchInternalError(std::exception_ptr error, const QString& stackTrace) override {
        request_detail::reportError(error, stackTrace);
        return Base::catchInternalError(std::move(error), stackTrace);
    }
};

// The error a failed request's outcome stands for: the API error, else the network error, else the
// internal error, else ApiUnknownError(`unknownMessage`).
template <class T>
[[noreturn]] void throwRequestFailure(const ResponseDetails<T>& details, const QString& unknownMessage) {
    if (details.apiException) throw *details.apiException;
    if (details.networkError) std::rethrow_exception(details.networkError);
    if (details.message && details.message->exception()) std::rethrow_exception(details.message->exception());
    throw ApiUnknownError(unknownMessage);
}
