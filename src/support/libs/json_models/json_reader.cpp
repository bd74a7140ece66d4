/*
 * Reads JSON values through JsonValueRef, which refers to either an nlohmann Json value or a
 * simdjson DOM element packed into a JsonDomValue handle. Each accessor answers from whichever of
 * the two it holds. JsonObjectReader wraps an object value together with its JsonPath. Its
 * optional, required and fallback accessors all go through get, which treats a null member like a
 * missing one, and then through the as* converters. These check the value's kind and throw
 * JsonReadError naming the path. JsonPath is a chain of parent links, written out from root to
 * leaf.
 */
#include "support/libs/json_models/json_reader.h"

#include <cmath>
#include <vector>

#include "support/libs/json_models/decimal_converter.h"
#include "support/libs/json_models/json_dom_access.h"
#include "support/utils/secret_mask.h"

// The message is "path: problem", or the problem alone when the path is empty. The two parts are
// also kept apart so withoutSecretValue can rebuild the error.
JsonReadError::JsonReadError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

JsonReadError JsonReadError::withoutSecretValue() const {
    // Takes the text after the last dot as the key, index suffixes included: "a.b[2]" gives
    // "b[2]". With no dot, npos + 1 wraps to 0 and the whole path is taken.
    const std::string key = path_.substr(path_.find_last_of('.') + 1);
    // For a non-secret key the copy is returned unchanged; for a secret key only the problem text
    // is replaced.
    if (!SecretMask::isSecretKey(QString::fromStdString(key))) return *this;
    return JsonReadError(path_, "a value of the wrong kind");
}

std::string JsonPath::toString() const {
    std::vector<const JsonPath*> links;
    // Collects the links from leaf to root and then walks them in reverse. Index links append
    // "[n]" without a dot, key links are joined with '.', and a link with neither adds nothing.
    // Example: key "items", then index 2, then key "name" gives "items[2].name".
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

// JsonValueRef

namespace {

JsonKind kindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::object:
            return JsonKind::object;
        case Json::value_t::array:
            return JsonKind::array;
        case Json::value_t::string:
            return JsonKind::string;
        case Json::value_t::boolean:
            return JsonKind::boolean;
        case Json::value_t::number_integer:
            return JsonKind::integer;
        case Json::value_t::number_unsigned:
            return JsonKind::unsignedInteger;
        case Json::value_t::number_float:
            return JsonKind::real;
        default:
            // Covers null as well as nlohmann's binary and discarded types.
            return JsonKind::null;  // binary data is never parsed from text
    }
}

JsonKind kindOf(simdjson::dom::element_type type) {
    using Type = simdjson::dom::element_type;
    switch (type) {
        case Type::OBJECT:
            return JsonKind::object;
        case Type::ARRAY:
            return JsonKind::array;
        case Type::STRING:
            return JsonKind::string;
        case Type::BOOL:
            return JsonKind::boolean;
        case Type::INT64:
            return JsonKind::integer;
        case Type::UINT64:
            return JsonKind::unsignedInteger;
        case Type::DOUBLE:
            return JsonKind::real;
        case Type::NULL_VALUE:
            return JsonKind::null;
    }
    // Reached only for a type outside simdjson's enum.
    return JsonKind::null;
}

// Makes a deep, recursive copy of the DOM into nlohmann. With duplicate keys, the assignment keeps
// the last value, the same as the DOM branch of member.
Json toNlohmann(const simdjson::dom::element& element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::OBJECT: {
            Json object = Json::object();
            for (const auto field : simdjson::dom::object(element)) {
                object[std::string(field.key)] = toNlohmann(field.value);
            }
            return object;
        }
        case Type::ARRAY: {
            Json array = Json::array();
            for (const auto item : simdjson::dom::array(element)) array.push_back(toNlohmann(item));
            return array;
        }
        case Type::STRING:
            return std::string(std::string_view(element));
        case Type::BOOL:
            return bool(element);
        case Type::INT64:
            return std::int64_t(element);
        case Type::UINT64:
            return std::uint64_t(element);
        case Type::DOUBLE:
            return double(element);
        case Type::NULL_VALUE:
            return nullptr;
    }
    return nullptr;
}

// The kind of a value, never the value: a mistyped key may hold a secret (a numeric pin, a password).
const char* kindText(JsonKind kind) {
    switch (kind) {
        case JsonKind::null:
            return "null";
        case JsonKind::object:
            return "an object";
        case JsonKind::array:
            return "an array";
        case JsonKind::string:
            return "a string";
        case JsonKind::boolean:
            return "true or false";
        case JsonKind::integer:
        case JsonKind::unsignedInteger:
        case JsonKind::real:
            return "a number";
    }
    return "binary data";
}

// asDouble and asDecimal both accept all three number kinds.
bool isNumber(JsonKind kind) {
    return kind == JsonKind::integer || kind == JsonKind::unsignedInteger || kind == JsonKind::real;
}

}  // namespace

JsonKind JsonValueRef::kind() const {
    // A non-null json_ selects the nlohmann value and otherwise dom_ is read. Like the accessors
    // below, this expects the kind to have been checked first, as the as* converters do.
    if (json_) return kindOf(*json_);
    return kindOf(JsonDomAccess::unwrap(dom_).type());
}

std::string_view JsonValueRef::stringView() const {
    if (json_) return json_->get_ref<const std::string&>();
    // The view points into simdjson's parser buffers, so it stays valid only until the document
    // parses again.
    return std::string_view(JsonDomAccess::unwrap(dom_));
}

bool JsonValueRef::boolean() const {
    if (json_) return json_->get<bool>();
    return bool(JsonDomAccess::unwrap(dom_));
}

std::int64_t JsonValueRef::int64() const {
    if (json_) return json_->get<std::int64_t>();
    return std::int64_t(JsonDomAccess::unwrap(dom_));
}

std::uint64_t JsonValueRef::uint64() const {
    if (json_) return json_->get<std::uint64_t>();
    return std::uint64_t(JsonDomAccess::unwrap(dom_));
}

double JsonValueRef::real() const {
    if (json_) return json_->get<double>();
    // A whole number read as a real, as nlohmann converts it.
    const auto element = JsonDomAccess::unwrap(dom_);
    switch (element.type()) {
        case simdjson::dom::element_type::INT64:
            return static_cast<double>(std::int64_t(element));
        case simdjson::dom::element_type::UINT64:
            return static_cast<double>(std::uint64_t(element));
        default:
            return double(element);
    }
}

Json JsonValueRef::toJson() const {
    if (json_) return *json_;
    // Builds a fresh nlohmann copy of the DOM value on every call.
    return toNlohmann(JsonDomAccess::unwrap(dom_));
}

std::optional<JsonValueRef> JsonValueRef::member(std::string_view key) const {
    if (json_) {
        // ordered_json keeps its members in a vector: a direct scan compares views and allocates nothing.
        for (const auto& field : json_->get_ref<const Json::object_t&>()) {
            if (field.first == key) return JsonValueRef(field.second);
        }
        return std::nullopt;
    }
    // The DOM branch scans every field and keeps the last match, while the nlohmann branch returns
    // the first.
    std::optional<JsonValueRef> found;
    for (const auto field : simdjson::dom::object(JsonDomAccess::unwrap(dom_))) {
        if (field.key == key) found = JsonValueRef(JsonDomAccess::wrap(field.value));
    }
    return found;
}

std::size_t JsonValueRef::size() const {
    if (json_) return json_->size();
    return simdjson::dom::array(JsonDomAccess::unwrap(dom_)).size();
}

void JsonValueRef::forEachElement(void (*visit)(void*, JsonValueRef), void* context) const {
    if (json_) {
        // Takes a plain function pointer and a context pointer; stringList shows the calling
        // pattern.
        for (const Json& element : *json_) visit(context, JsonValueRef(element));
        return;
    }
    for (const auto element : simdjson::dom::array(JsonDomAccess::unwrap(dom_))) {
        visit(context, JsonValueRef(JsonDomAccess::wrap(element)));
    }
}

// JsonObjectReader

void JsonObjectReader::fail(const JsonPath& path, const std::string& problem) {
    // Always throws, so code after a call to fail is never reached with a missing value.
    throw JsonReadError(path.toString(), problem);
}

void JsonObjectReader::failType(const JsonPath& path, const char* expected, JsonValueRef got) {
    // Gives messages such as "expected a string, got a number"; kindText keeps the value itself
    // out of them.
    fail(path, std::string("expected ") + expected + ", got " + kindText(got.kind()));
}

JsonObjectReader::JsonObjectReader(JsonValueRef value, const JsonPath& path) : value_(value), path_(path) {
    // Rejecting non-objects here lets member assume it is scanning an object.
    if (value.kind() != JsonKind::object) failType(path_, "an object", value);
}

const Json& JsonObjectReader::json() const {
    // Only a reader built over nlohmann Json has a Json value; one over a parsed document throws
    // logic_error.
    if (!value_.json()) throw std::logic_error("a reader over a parsed document has no Json value");
    return *value_.json();
}

std::optional<JsonValueRef> JsonObjectReader::get(std::string_view key) const {
    auto value = value_.member(key);
    // A null member counts as absent. Required accessors then report "missing", optional ones
    // return none, and fallback accessors return their fallback.
    if (value && value->isNull()) return std::nullopt;
    return value;
}

const Json* JsonObjectReader::find(std::string_view key) const {
    const auto value = get(key);
    if (!value) return nullptr;
    // Like json(), this works only over nlohmann values.
    if (!value->json()) throw std::logic_error("a reader over a parsed document has no Json value");
    return value->json();
}

QString JsonObjectReader::asString(JsonValueRef value, const JsonPath& path) {
    if (value.kind() != JsonKind::string) failType(path, "a string", value);
    const std::string_view text = value.stringView();
    // Copies the UTF-8 bytes into a QString, so the result does not depend on the parser's
    // buffers.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool JsonObjectReader::asBool(JsonValueRef value, const JsonPath& path) {
    if (value.kind() != JsonKind::boolean) failType(path, "true or false", value);
    return value.boolean();
}

std::int64_t JsonObjectReader::asInt(JsonValueRef value, const JsonPath& path) {
    switch (value.kind()) {
        case JsonKind::integer:
            return value.int64();
        case JsonKind::unsignedInteger: {
            const auto number = value.uint64();
            // Rejects unsigned values above INT64_MAX instead of letting them wrap to negative
            // numbers.
            if (number > static_cast<std::uint64_t>(INT64_MAX)) fail(path, "whole number out of range");
            return static_cast<std::int64_t>(number);
        }
        case JsonKind::real: {
            // Truncates towards zero: 3.9 gives 3 and -3.9 gives -3. NaN fails the range test
            // below and is rejected as out of range.
            const double number = std::trunc(value.real());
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

double JsonObjectReader::asDouble(JsonValueRef value, const JsonPath& path) {
    if (!isNumber(value.kind())) failType(path, "a number", value);
    // Every number kind is accepted; an integer above 2^53 may lose precision as a double.
    return value.real();
}

Decimal JsonObjectReader::asDecimal(JsonValueRef value, const JsonPath& path) {
    const JsonKind kind = value.kind();
    if (!isNumber(kind) && kind != JsonKind::string) failType(path, "a decimal amount", value);
    // The kind check above rules out null, so DecimalConverter's zero for null is never used here.
    // A text that fails to parse is reported without its content.
    try {
        return DecimalConverter::fromJson(value);
    } catch (const std::invalid_argument&) {
        // The parser's text quotes the value.
        fail(path, "not a decimal number");
    }
}

// Returns none when the key is absent or null, but still throws when a present value has the wrong
// kind.
std::optional<QString> JsonObjectReader::optString(std::string_view key) const {
    const auto value = get(key);
    if (!value) return std::nullopt;
    return asString(*value, path_.child(key));
}

QString JsonObjectReader::requireString(std::string_view key) const {
    const auto value = get(key);
    // Since fail always throws, the dereference below is reached only when a value exists.
    if (!value) fail(path_.child(key), "missing");
    return asString(*value, path_.child(key));
}

QString JsonObjectReader::string(std::string_view key, const QString& fallback) const {
    const auto value = get(key);
    // The fallback covers only absent or null members; a value of the wrong kind still throws.
    return value ? asString(*value, path_.child(key)) : fallback;
}

std::optional<bool> JsonObjectReader::optBool(std::string_view key) const {
    const auto value = get(key);
    if (!value) return std::nullopt;
    // Same pattern as optString, for true and false.
    return asBool(*value, path_.child(key));
}

bool JsonObjectReader::requireBool(std::string_view key) const {
    const auto value = get(key);
    if (!value) fail(path_.child(key), "missing");
    return asBool(*value, path_.child(key));
}

bool JsonObjectReader::boolean(std::string_view key, bool fallback) const {
    const auto value = get(key);
    return value ? asBool(*value, path_.child(key)) : fallback;
}

std::optional<std::int64_t> JsonObjectReader::optInt(std::string_view key) const {
    const auto value = get(key);
    if (!value) return std::nullopt;
    return asInt(*value, path_.child(key));
}

std::int64_t JsonObjectReader::requireInt(std::string_view key) const {
    const auto value = get(key);
    // Fails for an absent or null member, then applies asInt's range checks.
    if (!value) fail(path_.child(key), "missing");
    return asInt(*value, path_.child(key));
}

std::int64_t JsonObjectReader::integer(std::string_view key, std::int64_t fallback) const {
    const auto value = get(key);
    // Uses the fallback only when the member is absent or null.
    return value ? asInt(*value, path_.child(key)) : fallback;
}

std::optional<double> JsonObjectReader::optDouble(std::string_view key) const {
    const auto value = get(key);
    if (!value) return std::nullopt;
    // Same pattern as optString, for any number kind read as a double.
    return asDouble(*value, path_.child(key));
}

double JsonObjectReader::requireDouble(std::string_view key) const {
    const auto value = get(key);
    if (!value) fail(path_.child(key), "missing");
    return asDouble(*value, path_.child(key));
}

double JsonObjectReader::real(std::string_view key, double fallback) const {
    const auto value = get(key);
    return value ? asDouble(*value, path_.child(key)) : fallback;
}

std::optional<Decimal> JsonObjectReader::optDecimal(std::string_view key) const {
    const auto value = get(key);
    if (!value) return std::nullopt;
    // Same pattern as optString, with numbers and strings accepted as amounts.
    return asDecimal(*value, path_.child(key));
}

Decimal JsonObjectReader::requireDecimal(std::string_view key) const {
    const auto value = get(key);
    if (!value) fail(path_.child(key), "missing");
    return asDecimal(*value, path_.child(key));
}

Decimal JsonObjectReader::decimal(std::string_view key, const Decimal& fallback) const {
    const auto value = get(key);
    return value ? asDecimal(*value, path_.child(key)) : fallback;
}

std::optional<JsonObjectReader> JsonObjectReader::optObject(std::string_view key) const {
    const auto value = get(key);
    if (!value) return std::nullopt;
    // The nested reader's path extends this one by the key, so its errors read like "outer.inner:
    // missing".
    return JsonObjectReader(*value, path_.child(key));
}

JsonObjectReader JsonObjectReader::requireObject(std::string_view key) const {
    const auto value = get(key);
    if (!value) fail(path_.child(key), "missing");
    return JsonObjectReader(*value, path_.child(key));
}

std::optional<JsonValueRef> JsonObjectReader::array(std::string_view key) const {
    const auto value = get(key);
    // Checks only the kind and returns the value as a JsonValueRef, so it works over both kinds of
    // source.
    if (value && value->kind() != JsonKind::array) failType(path_.child(key), "an array", *value);
    return value;
}

const Json* JsonObjectReader::optArray(std::string_view key) const {
    // Works only over nlohmann values, because find throws logic_error for a parsed document.
    if (!array(key)) return nullptr;
    return find(key);
}

const Json& JsonObjectReader::requireArray(std::string_view key) const {
    const Json* value = optArray(key);
    // Absent and null arrays are both reported as missing.
    if (!value) fail(path_.child(key), "missing");
    return *value;
}

QStringList JsonObjectReader::stringList(std::string_view key) const {
    QStringList result;
    const auto list = array(key);
    // An absent or null array gives an empty list.
    if (!list) return result;
    // Carries the list, the array's path and a running index through the context pointer. The
    // lambda has no captures, so it converts to the plain function pointer that forEachElement
    // takes.
    struct Context {
        QStringList& result;
        JsonPath listPath;
        std::size_t index = 0;
    } context{result, path_.child(key)};
    result.reserve(static_cast<qsizetype>(list->size()));
    list->forEachElement(
        [](void* opaque, JsonValueRef element) {
            auto& c = *static_cast<Context*>(opaque);
            // The index rises after each use, so the second element is reported at a path such as
            // "tags[1]".
            c.result.push_back(asString(element, c.listPath.at(c.index++)));
        },
        &context);
    return result;
}
