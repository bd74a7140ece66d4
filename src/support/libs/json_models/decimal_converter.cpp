/*
 * Converts JSON values to Decimal and back. It reads nulls, numbers and strings, and it writes the
 * decimal's plain text as a JSON string.
 */
#include "support/libs/json_models/decimal_converter.h"

#include <stdexcept>

Decimal DecimalConverter::fromJson(JsonValueRef value) {
    switch (value.kind()) {
        case JsonKind::null:
            return Decimal();
        case JsonKind::integer:
            return Decimal::fromInt64(value.int64());
        case JsonKind::unsignedInteger:
            // Goes through text because an unsigned value may exceed the int64 that fromInt64
            // takes.
            return Decimal::parse(std::to_string(value.uint64()));
        case JsonKind::real:
            return Decimal::fromDouble(value.real());
        case JsonKind::string:
            return Decimal::parse(value.stringView());
        case JsonKind::object:
            throw std::invalid_argument("not a decimal amount: object");
        case JsonKind::array:
            throw std::invalid_argument("not a decimal amount: array");
        case JsonKind::boolean:
            throw std::invalid_argument("not a decimal amount: boolean");
    }
    // Reached only for a kind outside the enum.
    throw std::invalid_argument("not a decimal amount");
}

Json DecimalConverter::toJson(const Decimal& value) {
    // Builds a JSON string from std::string, so amounts are never written as JSON numbers.
    return value.toStdString();
}
