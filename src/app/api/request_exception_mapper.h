#pragma once

#include "support/libs/rest/request_exception.h"

// Error responses of the back end: the key from "error_code", the text from "error" or "detail".
class RequestExceptionMapper : public RequestExceptionMapperBase {
public:
    // Throws std::runtime_error when "error_code" is neither a text nor null.
    RequestException instanceException(const HttpResponse& response) override;
};
