#include "support/libs/json_models/json_reader.h"

#include <cmath>
#include <vector>

#include "support/libs/json_models/decimal_converter.h"
#include "support/utils/secret_mask.h"

JsonReadError::JsonReadError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

JsonReadError JsonReadError::withoutSecretValue() const {
    const std::string key = path_.substr(path_.find_last_of('.') + 1);
    if (!SecretMask::isSecretKey(QString::fromStdString(key))) return *this;
    return JsonReadError(path_, "a value of the wrong kind");
}

std::string JsonPath::toString() const {
    std::vector<const JsonPath*> links;
    for (const JsonPath* link = this; link; link = link->parent_) links.push_back(link);
    std::string text;
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        const JsonPath* link = *it;
        if (link->index_ >= 0) {
            text += '[' + std::to_string(link->index_) + ']';
        } else if (!link->key_.empty()) {
            if (!text.empty()) text += '.';
            text += link->key_;
        }
    }
    return text;
}

namespace {

// The kind of a value, never the value: a mistyped key may hold a secret (a numeric pin, a password).
const char* kindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "binary data";
    }
}

}  // namespace

void JsonObjectReader::fail(const JsonPath& path, const std::string& problem) {
    throw JsonReadError(path.toString(), problem);
}

void JsonObjectReader::failType(const JsonPath& path, const char* expected, const Json& got) {
    fail(path, std::string("expected ") + expected + ", got " + kindOf(got));
}

JsonObjectReader::JsonObjectReader(const Json& value, const JsonPath& path) : value_(value), path_(path) {
    if (!value.is_object()) failType(path_, "an object", value);
}

const Json* JsonObjectReader::find(std::string_view key) const {
    // ordered_json keeps its members in a vector: a direct scan compares views and allocates nothing.
    for (const auto& member : value_.get_ref<const Json::object_t&>()) {
        if (member.first == key) return member.second.is_null() ? nullptr : &member.second;
    }
    return nullptr;
}

QString JsonObjectReader::asString(const Json& value, const JsonPath& path) {
    if (!value.is_string()) failType(path, "a string", value);
    const auto& text = value.get_ref<const std::string&>();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool JsonObjectReader::asBool(const Json& value, const JsonPath& path) {
    if (!value.is_boolean()) failType(path, "true or false", value);
    return value.get<bool>();
}

std::int64_t JsonObjectReader::asInt(const Json& value, const JsonPath& path) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            return value.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(INT64_MAX)) fail(path, "whole number out of range");
            return static_cast<std::int64_t>(number);
        }
        case Json::value_t::number_float: {
            const double number = std::trunc(value.get<double>());
            // 2^63 is exactly representable; anything at or above it (or below -2^63) does not fit.
            if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) {
                fail(path, "whole number out of range");
            }
            return static_cast<std::int64_t>(number);
        }
        default:
            failType(path, "a number", value);
    }
}

double JsonObjectReader::asDouble(const Json& value, const JsonPath& path) {
    if (!value.is_number()) failType(path, "a number", value);
    return value.get<double>();
}

Decimal JsonObjectReader::asDecimal(const Json& value, const JsonPath& path) {
    if (!value.is_number() && !value.is_string()) failType(path, "a decimal amount", value);
    try {
        return DecimalConverter::fromJson(value);
    } catch (const std::invalid_argument&) {
        // The parser's text quotes the value.
        fail(path, "not a decimal number");
    }
}

std::optional<QString> JsonObjectReader::optString(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return asString(*value, path_.child(key));
}

QString JsonObjectReader::requireString(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail(path_.child(key), "missing");
    return asString(*value, path_.child(key));
}

QString JsonObjectReader::string(std::string_view key, const QString& fallback) const {
    const Json* value = find(key);
    return value ? asString(*value, path_.child(key)) : fallback;
}

std::optional<bool> JsonObjectReader::optBool(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return asBool(*value, path_.child(key));
}

bool JsonObjectReader::requireBool(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail(path_.child(key), "missing");
    return asBool(*value, path_.child(key));
}

bool JsonObjectReader::boolean(std::string_view key, bool fallback) const {
    const Json* value = find(key);
    return value ? asBool(*value, path_.child(key)) : fallback;
}

std::optional<std::int64_t> JsonObjectReader::optInt(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return asInt(*value, path_.child(key));
}

std::int64_t JsonObjectReader::requireInt(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail(path_.child(key), "missing");
    return asInt(*value, path_.child(key));
}

std::int64_t JsonObjectReader::integer(std::string_view key, std::int64_t fallback) const {
    const Json* value = find(key);
    return value ? asInt(*value, path_.child(key)) : fallback;
}

std::optional<double> JsonObjectReader::optDouble(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return asDouble(*value, path_.child(key));
}

double JsonObjectReader::requireDouble(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail(path_.child(key), "missing");
    return asDouble(*value, path_.child(key));
}

double JsonObjectReader::real(std::string_view key, double fallback) const {
    const Json* value = find(key);
    return value ? asDouble(*value, path_.child(key)) : fallback;
}

std::optional<Decimal> JsonObjectReader::optDecimal(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return asDecimal(*value, path_.child(key));
}

Decimal JsonObjectReader::requireDecimal(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail(path_.child(key), "missing");
    return asDecimal(*value, path_.child(key));
}

Decimal JsonObjectReader::decimal(std::string_view key, const Decimal& fallback) const {
    const Json* value = find(key);
    return value ? asDecimal(*value, path_.child(key)) : fallback;
}

std::optional<JsonObjectReader> JsonObjectReader::optObject(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return std::nullopt;
    return JsonObjectReader(*value, path_.child(key));
}

JsonObjectReader JsonObjectReader::requireObject(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail(path_.child(key), "missing");
    return JsonObjectReader(*value, path_.child(key));
}

const Json* JsonObjectReader::optArray(std::string_view key) const {
    const Json* value = find(key);
    if (value && !value->is_array()) failType(path_.child(key), "an array", *value);
    return value;
}

const Json& JsonObjectReader::requireArray(std::string_view key) const {
    const Json* value = optArray(key);
    if (!value) fail(path_.child(key), "missing");
    return *value;
}

QStringList JsonObjectReader::stringList(std::string_view key) const {
    QStringList result;
    const Json* array = optArray(key);
    if (!array) return result;
    const JsonPath listPath = path_.child(key);
    result.reserve(static_cast<qsizetype>(array->size()));
    std::size_t index = 0;
    for (const Json& element : *array) result.push_back(asString(element, listPath.at(index++)));
    return result;
}
