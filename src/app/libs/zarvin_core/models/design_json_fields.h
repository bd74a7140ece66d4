#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>

#include "app/libs/zarvin_core/models/design_converters.h"
#include "support/libs/json_models/json_reader.h"

// An object read as key and value pairs, in the order of its keys.
template <class Value>
using KeyedList = QList<std::pair<QString, Value>>;

// How the design records read and write a value of each kind. A kind has `Value`,
// `fromJson(value, path)` (none for null; throws JsonReadError for a value of the wrong kind) and
// `toJson(value)`. Kinds that may stand inside a list or an object name what they expect.
namespace DesignJson {

using Colour = ColorConverterNullable;
using Number = DoubleNullableStringConverter;
using Style = TextStyleConverterNullable;

struct Text {
    using Value = QString;
    static constexpr const char* kExpected = "a string";
    static std::optional<QString> fromJson(const Json& value, const JsonPath& path) {
        if (value.is_null()) return std::nullopt;
        return JsonObjectReader::asString(value, path);
    }
    static Json toJson(const QString& text) { return text; }
};

// Any JSON value, kept as it is.
struct Raw {
    using Value = Json;
    static std::optional<Json> fromJson(const Json& value, const JsonPath&) {
        if (value.is_null()) return std::nullopt;
        return value;
    }
    static Json toJson(const Json& value) { return value; }
};

template <class R>
struct Record {
    using Value = R;
    static constexpr const char* kExpected = "an object";
    static std::optional<R> fromJson(const Json& value, const JsonPath& path) {
        if (value.is_null()) return std::nullopt;
        return R::fromJson(JsonObjectReader(value, path));
    }
    static Json toJson(const R& record) { return record.toJson(); }
};

// Elements must all be present: null fails like any value of the wrong kind.
template <class Kind>
typename Kind::Value requireElement(const Json& value, const JsonPath& path) {
    auto element = Kind::fromJson(value, path);
    if (!element) JsonObjectReader::failType(path, Kind::kExpected, value);
    return std::move(*element);
}

template <class Kind>
struct List {
    using Value = QList<typename Kind::Value>;
    static constexpr const char* kExpected = "an array";
    static std::optional<Value> fromJson(const Json& value, const JsonPath& path) {
        if (value.is_null()) return std::nullopt;
        if (!value.is_array()) JsonObjectReader::failType(path, kExpected, value);
        Value list;
        list.reserve(static_cast<qsizetype>(value.size()));
        std::size_t index = 0;
        for (const Json& element : value) list.push_back(requireElement<Kind>(element, path.at(index++)));
        return list;
    }
    static Json toJson(const Value& list) {
        Json json = Json::array();
        for (const auto& element : list) json.push_back(Kind::toJson(element));
        return json;
    }
};

template <class Kind>
struct Keyed {
    using Value = KeyedList<typename Kind::Value>;
    static constexpr const char* kExpected = "an object";
    static std::optional<Value> fromJson(const Json& value, const JsonPath& path) {
        if (value.is_null()) return std::nullopt;
        if (!value.is_object()) JsonObjectReader::failType(path, "an object", value);
        Value result;
        for (const auto& [key, item] : value.items()) {
            result.push_back({QString::fromStdString(key), requireElement<Kind>(item, path.child(key))});
        }
        return result;
    }
    static Json toJson(const Value& entries) {
        Json json = Json::object();
        for (const auto& [key, item] : entries) json[key.toStdString()] = Kind::toJson(item);
        return json;
    }
};

// The field under `key`: none when absent or null.
template <class Kind>
std::optional<typename Kind::Value> read(const JsonObjectReader& json, std::string_view key) {
    const Json* value = json.find(key);
    if (!value) return std::nullopt;
    return Kind::fromJson(*value, json.path().child(key));
}

// Absent fields are left out.
template <class Kind>
void write(Json& json, const char* key, const std::optional<typename Kind::Value>& value) {
    if (value) json[key] = Kind::toJson(*value);
}

}  // namespace DesignJson

// Field lists are X-macros of (member, key, Kind). DESIGN_JSON_MEMBER declares the optional members;
// DESIGN_JSON_DEFINE_IO defines the record's fromJson(const JsonObjectReader&) and toJson() from them.
#define DESIGN_JSON_MEMBER(member, key, Kind) std::optional<Kind::Value> member;
#define DESIGN_JSON_READ(member, key, Kind) record.member = DesignJson::read<Kind>(json, key);
#define DESIGN_JSON_WRITE(member, key, Kind) DesignJson::write<Kind>(json, key, member);
#define DESIGN_JSON_DEFINE_IO(Class, FIELDS)              \
    Class Class::fromJson(const JsonObjectReader& json) { \
        Class record;                                     \
        FIELDS(DESIGN_JSON_READ)                          \
        return record;                                    \
    }                                                     \
    Json Class::toJson() const {                          \
        Json json = Json::object();                       \
        FIELDS(DESIGN_JSON_WRITE)                         \
        return json;                                      \
    }
