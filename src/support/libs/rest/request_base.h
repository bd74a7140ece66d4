/*
 * RequestBase wraps one REST call: the constructor links the already running call to outcome_, the
 * builder methods collect callbacks and error executors, and send shows progress, awaits the
 * outcome, sorts it into ResponseDetails and dispatches it. Dispatch tries the network or API
 * executors first, falls back to the unhandled ones, then calls displayError and the
 * finish-with-error callbacks. cancel and the progress overlay share isCancelled_ and
 * progressKey_, and send resets the cancel and error-shown flags each time it starts.
 */
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "support/app/di.h"
#include "support/libs/rest/error_executor.h"
#include "support/libs/rest/http/http_types.h"
#include "support/libs/rest/request_error.h"
#include "support/libs/rest/request_exception.h"
#include "support/libs/rest/request_ui.h"
#include "support/libs/rest/response_details.h"
#include "support/utils/async.h"
#include "support/utils/lifetime.h"
#include "support/utils/stack_trace.h"

namespace request_base_detail {
// The line that catchInternalError writes for `error`.
QString internalErrorText(const std::exception_ptr& error);
void logInternalError(const QString& text);
void showErrorToast(const QString& text);
}  // namespace request_base_detail

// The wrapper every REST call runs through: progress overlay, sorting of the outcome, error
// handlers (specific before default) and callbacks. One object serves one call; keep it alive
// (or own it by shared_ptr) until `send` has finished.
template <class T>
class RequestBase : public std::enable_shared_from_this<RequestBase<T>> {
public:
    using Details = ResponseDetails<T>;
    using DisplayFunction = std::function<void(const std::optional<QString>&)>;

    // `call` is already running (tasks start eagerly); its outcome is awaited by `send`.
    RequestBase(std::shared_ptr<RequestExceptionMapperBase> mapper, Task<T> call)
        : mapper_(std::move(mapper)) {
        // The call's value or exception reaches sortOutcome through outcome_.
        async_detail::forward(std::move(call), outcome_);
        // Default display: a toast for a text, nothing for std::nullopt, which runCallbacks passes
        // when no handler showed an error.
        display_ = [](const std::optional<QString>& text) {
            if (text) request_base_detail::showErrorToast(*text);
        };
    }
    virtual ~RequestBase() = default;
    RequestBase(const RequestBase&) = delete;
    RequestBase& operator=(const RequestBase&) = delete;

    // Shows the progress overlay while the call runs; the user may cancel it.
    RequestBase& withProgressDialog() {
        isProgress_ = true;
        isCancelable_ = true;
        return *this;
    }
    RequestBase& onResponse(std::function<void(const T&)> callback) {
        responseCallbacks_.push_back(std::move(callback));
        return *this;
    }
    RequestBase& onFinishWithError(std::function<void(const Details&)> callback) {
        finishWithErrorCallbacks_.push_back(std::move(callback));
        return *this;
    }
    RequestBase& onErrorApi(std::function<void(const RequestException&)> handler, int forCode) {
        ErrorExecutor<RequestException> executor;
        executor.forCode = forCode;
        executor.handler = std::move(handler);
        apiExecutors_.push_back(std::move(executor));
        return *this;
    }
    RequestBase& onErrorApiDefault(std::function<void(const RequestException&)> handler) {
        apiExecutors_.push_back(defaultExecutor<RequestException>(std::move(handler)));
        return *this;
    }
    RequestBase& onErrorNetworkDefault(std::function<void(const RequestError&)> handler) {
        networkExecutors_.push_back(defaultExecutor<RequestError>(std::move(handler)));
        return *this;
    }
    RequestBase& onErrorUnhandledDefault(std::function<void(const RequestError&)> handler) {
        unhandledExecutors_.push_back(defaultExecutor<RequestError>(std::move(handler)));
        return *this;
    }
    // Replaces how texts of `displayError` are shown (by default an error toast).
    void setDisplayFunction(DisplayFunction display) { display_ = std::move(display); }

    Task<Details> send() {
        // Holds a strong reference across the awaits when the object is owned by shared_ptr; for
        // any other owner this is empty and the caller must keep the object alive.
        auto keepAlive = this->weak_from_this().lock();
        isCancelled_ = false;
        isErrorShown_ = false;
        if (isProgress_) showProgress();
        Details details = co_await sortOutcome();
        // A cancelled request still waits for its outcome but drops it: cancel already hid the
        // progress, and no callback or display runs.
        if (isCancelled_) {
            Details skip;
            skip.message = RequestError(QStringLiteral("Was Skip"));
            skip.isError = true;
            co_return skip;
        }
        hideProgress();
        runCallbacks(details);
        co_return details;
    }

    // Hides this request's progress; the call runs on, and its outcome is dropped.
    void cancel() {
        hideProgress();
        isCancelled_ = true;
    }

    void displayError(const std::optional<QString>& text) {
        isErrorShown_ = true;
        if (display_) display_(text);
    }

    void showProgress() {
        // An earlier overlay entry of this request is dropped first, so at most one key is held.
        hideProgress();
        // Without the flag or a registered RequestProgress no key is stored, and hideProgress then
        // returns at once.
        if (!isProgress_ || !di.isRegistered<RequestProgress>()) return;
        // The overlay may call back after this request is gone, so the guard from lifetime_ is
        // checked before cancel touches this.
        progressKey_ = di.get<RequestProgress>()->show(isCancelable_, [alive = lifetime_.guard(), this] {
            if (alive) cancel();
        });
    }

    void hideProgress() {
        if (!progressKey_) return;
        const QString key = *std::exchange(progressKey_, std::nullopt);
        if (di.isRegistered<RequestProgress>()) di.get<RequestProgress>()->hide(key);
    }

    bool isCancelled() const { return isCancelled_; }
    bool isErrorShown() const { return isErrorShown_; }

protected:
    virtual Details catchErrorNetwork(std::exception_ptr error) {
        Details details;
        details.networkError = std::move(error);
        details.isError = true;
        return details;
    }

    virtual Details catchErrorApiHttpException(const HttpError& error) {
        Details details;
        details.isError = true;
        if (error.response()) {
            // The mapper may throw when it cannot read the response; sortOutcome then turns that
            // into an internal error.
            details.apiException = mapper_->instanceException(*error.response());
        } else {
            // Without a response there is nothing to map, so the outcome carries a text naming the
            // HttpError type and the error's text.
            details.message = RequestError(HttpError::kTypeName + QStringLiteral(" has null response [") +
                                           error.text() + QStringLiteral("]"));
        }
        return details;
    }

    virtual Details catchInternalError(std::exception_ptr error, const QString& stackTrace) {
        (void)stackTrace;
        // The failure is logged before it becomes the outcome's message, so dispatch later sends
        // it to the unhandled executors.
        request_base_detail::logInternalError(request_base_detail::internalErrorText(error));
        Details details;
        details.message = RequestError(std::move(error));
        details.isError = true;
        return details;
    }

    std::shared_ptr<RequestExceptionMapperBase> mapper() const { return mapper_; }

private:
    template <class E>
    static ErrorExecutor<E> defaultExecutor(std::function<void(const E&)> handler) {
        ErrorExecutor<E> executor;
        executor.isDefault = true;
        executor.handler = std::move(handler);
        return executor;
    }

    Task<Details> sortOutcome() {
        std::exception_ptr failure;
        try {
            T value = co_await outcome_.future();
            // Storing the value can throw too; that counts as an internal error, not as a failed
            // call.
            try {
                Details details;
                details.data.emplace(std::move(value));
                co_return details;
            } catch (...) {
                co_return catchInternalError(std::current_exception(), stackTraceText());
            }
        } catch (...) {
            // Kept so it can be rethrown below and sorted by its type.
            failure = std::current_exception();
        }
        try {
            try {
                // A thrown Details passes through as it is, a RequestException becomes an API
                // error without the mapper, an HttpError with a response is mapped, and any other
                // failure, an HttpError without a response included, counts as a network error.
                std::rethrow_exception(failure);
            } catch (const Details& details) {
                co_return details;
            } catch (const RequestException& exception) {
                Details details;
                details.apiException = exception;
                details.isError = true;
                co_return details;
            } catch (const HttpError& error) {
                if (error.response()) co_return catchErrorApiHttpException(error);
                co_return catchErrorNetwork(failure);
            } catch (...) {
                co_return catchErrorNetwork(failure);
            }
        } catch (...) {
            // Reached when the sorting itself throws, for example from the mapper; that failure
            // becomes an internal error.
            co_return catchInternalError(std::current_exception(), stackTraceText());
        }
    }

    static std::optional<int> statusOf(const RequestException& error) { return error.statusCode(); }
    // Only a RequestError holding a RequestException has a status; texts and other exceptions have
    // none.
    static std::optional<int> statusOf(const RequestError& error) {
        if (const auto* api = error.as<RequestException>()) return api->statusCode();
        return std::nullopt;
    }

    // Two passes: the specific executors, then, only when none of them handled the error, the
    // default ones. Every executor of a pass that is not skipped runs and counts as handling it.
    template <class E>
    static bool callOnErrorWithFlagCheck(const std::vector<ErrorExecutor<E>>& executors, const E& error) {
        const auto list = executors;  // a handler may add executors
        const auto status = statusOf(error);
        bool handled = false;
        for (const bool defaults : {false, true}) {
            if (defaults && handled) break;
            for (const auto& executor : list) {
                if (executor.isDefault != defaults) continue;
                // The status filter applies only when both sides have a code. Example: executors
                // [404 specific, default]; an API error 500 skips the specific one, leaves handled
                // false, and the default runs; an error 404 runs the specific one and the default
                // pass is skipped. An error without a status reaches every specific executor.
                if (status && executor.forCode && *executor.forCode != *status) continue;
                // An executor without a handler still counts as handling the error.
                handled = true;
                if (executor.handler) executor.handler(error);
            }
        }
        return handled;
    }

    void runCallbacks(const Details& details) {
        if (details.isError) {
            if (details.networkError) {
                const RequestError error(details.networkError);
                // A network error goes to the unhandled executors only when no network executor
                // took it.
                if (!callOnErrorWithFlagCheck(networkExecutors_, error)) {
                    callOnErrorWithFlagCheck(unhandledExecutors_, error);
                }
            } else if (details.apiException) {
                if (!callOnErrorWithFlagCheck(apiExecutors_, *details.apiException)) {
                    // The API error is copied into an exception inside a RequestError, so
                    // unhandled handlers can reach it with as<RequestException>().
                    callOnErrorWithFlagCheck(unhandledExecutors_,
                                             RequestError(std::make_exception_ptr(*details.apiException)));
                }
            } else if (details.message) {
                callOnErrorWithFlagCheck(unhandledExecutors_, *details.message);
            }
        } else {
            // Iterates a copy, so a callback that registers more callbacks does not disturb the
            // loop.
            const auto callbacks = responseCallbacks_;
            for (const auto& callback : callbacks) callback(*details.data);
        }
        // The display runs once per send, with std::nullopt when no handler showed an error; the
        // default display shows nothing for that.
        if (!isErrorShown_) displayError(std::nullopt);
        if (details.isError) {
            const auto callbacks = finishWithErrorCallbacks_;
            for (const auto& callback : callbacks) callback(details);
        }
    }

    std::shared_ptr<RequestExceptionMapperBase> mapper_;
    Completer<T> outcome_;
    bool isCancelled_ = false;
    bool isErrorShown_ = false;
    bool isProgress_ = false;
    bool isCancelable_ = false;
    std::optional<QString> progressKey_;
    DisplayFunction display_;
    std::vector<std::function<void(const T&)>> responseCallbacks_;
    std::vector<std::function<void(const Details&)>> finishWithErrorCallbacks_;
    // Receives what the network or API executors left unhandled, and every message outcome.
    std::vector<ErrorExecutor<RequestError>> unhandledExecutors_;
    std::vector<ErrorExecutor<RequestException>> apiExecutors_;
    std::vector<ErrorExecutor<RequestError>> networkExecutors_;
    Lifetime lifetime_;
};
