#pragma once

#include <QString>
#include <exception>

#include "support/utils/async.h"

// An error that carries the stack trace of the place where it was made (a programming error).
class ErrorWithStackTrace {
public:
    virtual ~ErrorWithStackTrace() = default;
    virtual QString stackTrace() const = 0;
};

// An error as the error handlers receive it: an exception, or a plain text for outcomes that
// carry only a text (the skip text, the missing-response text).
class RequestError {
public:
    explicit RequestError(std::exception_ptr error) : error_(std::move(error)) {}
    explicit RequestError(QString text) : text_(std::move(text)) {}

    const std::exception_ptr& exception() const { return error_; }
    bool isText() const { return !error_; }
    QString text() const { return error_ ? errorText(error_) : text_; }

    // The exception as E, or nullptr when it is not one (valid while this object lives).
    template <class E>
    const E* as() const {
        if (!error_) return nullptr;
        try {
            std::rethrow_exception(error_);
        } catch (const E& e) {
            return &e;
        } catch (...) {
        }
        return nullptr;
    }

private:
    std::exception_ptr error_;
    QString text_;
};
