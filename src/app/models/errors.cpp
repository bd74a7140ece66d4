/*
 * Builds the texts returned by what() for the two API errors, quoting messages as JSON strings.
 */
#include "app/models/errors.h"

#include "support/libs/json_models/json_serializable_model.h"

namespace {
std::string quoted(const std::string& text) {
    // Dumping a JSON string quotes and escapes it, so a"b becomes "a\"b".
    return Json(text).dump();
}
}  // namespace

ApiUnknownError::ApiUnknownError(QString message)
    : message_(std::move(message)), what_("Unknown error: " + quoted(message_.toStdString())) {}

const char* FailedSubscribeError::what() const noexcept {
    static const std::string text = "FailedSubscribeError: " + quoted("Subscribe task was not confirmed");
    return text.c_str();
}
