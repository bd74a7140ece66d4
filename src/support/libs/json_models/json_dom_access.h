#pragma once

#include <simdjson.h>

#include <cstring>
#include <type_traits>

#include "support/libs/json_models/json_reader.h"

// Between a JsonDomValue handle and the simdjson element it stands for. Only the reader and the
// document include simdjson.
struct JsonDomAccess {
    static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);
    static_assert(sizeof(simdjson::dom::element) <= sizeof(JsonDomValue::handle_));

    static JsonDomValue wrap(const simdjson::dom::element& element) {
        JsonDomValue value;
        std::memcpy(value.handle_, &element, sizeof element);
        return value;
    }
    static simdjson::dom::element unwrap(const JsonDomValue& value) {
        simdjson::dom::element element;
        std::memcpy(&element, value.handle_, sizeof element);
        return element;
    }
};
