#pragma once

#include <QJsonObject>

#include "support/libs/rest/http/http_types.h"

// Sends one crash event for a failed HTTP call, with every secret masked.
class FailedRequestInterceptor {
public:
    // How much of a body goes with the event: none, at most 4000 characters, any length.
    enum class BodyLimit { never, small, always };
    static constexpr qsizetype smallBodyLimit = 4000;

    FailedRequestInterceptor(BodyLimit requestBodyLimit, BodyLimit responseBodyLimit)
        : requestBodyLimit_(requestBodyLimit), responseBodyLimit_(responseBodyLimit) {}

    void onError(const HttpError& error) const;

    // "Failed <method> <address>,  status code: <status>"
    static QString eventText(const HttpError& error);
    // What goes with the event of an error with a response.
    QJsonObject eventExtra(const HttpError& error) const;

private:
    BodyLimit requestBodyLimit_;
    BodyLimit responseBodyLimit_;
};
