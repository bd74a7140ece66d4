/*
 * Helpers for the Request template: crash reports of failures, the test for a 401 that must clear
 * the app, and an error alert that never throws.
 */
#include "app/api/request.h"

#include "app/services/alert_presenter.h"
#include "app/services/service_auth.h"
#include "platform/crash_reporting.h"
#include "support/libs/rest/request_error.h"

namespace request_detail {

// The type stays "Error" unless the failure is an HttpError. A stack trace carried by an
// ErrorWithStackTrace replaces the one passed in.
void reportError(const std::exception_ptr& error, const QString& stackTrace) {
    QString type = QStringLiteral("Error");
    QString stack = stackTrace;
    try {
        std::rethrow_exception(error);
    } catch (const ErrorWithStackTrace& traced) {
        stack = traced.stackTrace();
    } catch (const HttpError&) {
        type = HttpError::kTypeName;
    } catch (...) {
    }
    CrashReporting::instance().captureException(type, errorText(error), stack);
}

// Checks isRegistered before get, so before ServiceAuth is registered this returns false rather
// than asking di for a missing service.
bool takeTokenError(const HttpError& error, bool isAutoCatchTokenError) {
    return isAutoCatchTokenError && error.response() && error.response()->statusCode == 401 &&
           di.isRegistered<ServiceAuth>() && di.get<ServiceAuth>()->isContainsToken();
}

void clearApp() {
    di.get<ServiceAuth>()->clearApp();
}

// Nothing is shown when the presenter has no context. The result of showAlert is not awaited.
void showAlert(const QString& text, const QString& debugMessage) {
    try {
        auto presenter = alertPresenter();
        if (!presenter->hasContext()) return;
        AlertRequest request;
        request.title = text;
        request.isError = true;
        request.debugMessage = debugMessage;
        [[maybe_unused]] auto shown = presenter->showAlert(std::move(request));
    } catch (...) {
        // An alert that cannot be shown must not change the request's outcome.
    }
}

}  // namespace request_detail
