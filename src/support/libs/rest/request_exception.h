#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string>

#include "support/libs/rest/http/http_types.h"

// An HTTP error response turned into what the application shows and reacts to.
class RequestException : public std::exception {
public:
    RequestException(HttpResponse response, std::optional<QString> displayText, std::optional<QString> key);

    HttpResponse response;
    std::optional<QString> displayText;
    std::optional<QString> key;

    int statusCode() const { return response.statusCode; }
    // "RequestException displayText[…] key[…]"
    QString toString() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

// Turns an HTTP error response into a RequestException; may throw when the response cannot be read.
class RequestExceptionMapperBase {
public:
    virtual ~RequestExceptionMapperBase() = default;
    virtual RequestException instanceException(const HttpResponse& response) = 0;
};
