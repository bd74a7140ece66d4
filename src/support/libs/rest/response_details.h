#pragma once

#include <exception>
#include <optional>

#include "support/libs/rest/request_error.h"
#include "support/libs/rest/request_exception.h"

// The outcome of one request: exactly one of data, networkError, apiException or message is set.
template <class T>
struct ResponseDetails {
    std::optional<T> data;
    // The error of a call that failed without an HTTP error response.
    std::exception_ptr networkError;
    // A text (the skip text, the missing-response text) or the error of an internal failure.
    std::optional<RequestError> message;
    std::optional<RequestException> apiException;
    bool isError = false;
};
