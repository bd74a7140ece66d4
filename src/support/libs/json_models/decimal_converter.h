#pragma once

#include "support/libs/json_models/decimal.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// JSON form of decimal amounts in the records.
struct DecimalConverter {
    // Null gives 0; a JSON integer is taken exactly; a JSON floating-point number is read from its
    // shortest text (so 12.5 and "12.50" are equal); a text is parsed ("1e3" included). Anything else
    // throws std::invalid_argument.
    static Decimal fromJson(JsonValueRef value);
    // The decimal's plain text, as a JSON string: "12.5", "12", "-0.05", never an exponent.
    static Json toJson(const Decimal& value);
};
