#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/libs/json_models/decimal.h"
#include "support/libs/json_models/json_serializable_model.h"

// A value of the wrong JSON type (or an unreadable amount, an unknown enumeration text) while reading
// a record. Readers are all-or-nothing: the first such value fails the whole record. The message names
// the key path and the kinds, never the value: it reaches the log, alerts and crash reports.
class JsonReadError : public std::runtime_error {
public:
    JsonReadError(std::string path, std::string problem);
    // Where the value sits, "order.orderItems[3].primary.cost"; empty for the document itself.
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }
    // This error, without the quoted value when the key it names holds a secret (SecretMask).
    JsonReadError withoutSecretValue() const;

private:
    std::string path_;
    std::string problem_;
};

// Location of a value inside the document being read. A chain of links on the reader's stack, rendered
// to text only when reading fails, so that a successful read builds no path strings.
class JsonPath {
public:
    JsonPath() = default;
    JsonPath child(std::string_view key) const { return JsonPath(this, key, -1); }
    JsonPath at(std::size_t index) const { return JsonPath(this, {}, static_cast<std::int64_t>(index)); }
    std::string toString() const;
    std::string toString(std::string_view key) const { return child(key).toString(); }

private:
    JsonPath(const JsonPath* parent, std::string_view key, std::int64_t index)
        : parent_(parent), key_(key), index_(index) {}
    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    std::int64_t index_ = -1;
};

// Kinds of JSON values as the readers tell them apart.
enum class JsonKind { null, object, array, string, boolean, integer, unsignedInteger, real };

// A value inside a document parsed by JsonDocument (simdjson's DOM): a small handle, valid while the
// document holds that text.
class JsonDomValue {
private:
    friend struct JsonDomAccess;
    alignas(8) unsigned char handle_[16] = {};
};

// A JSON value to read: an nlohmann value (converted implicitly) or a parsed document's value. Refers
// to it, never owns it.
class JsonValueRef {
public:
    JsonValueRef(const Json& json) : json_(&json) {}  // NOLINT: every Json is readable as it is
    explicit JsonValueRef(const JsonDomValue& dom) : dom_(dom) {}

    JsonKind kind() const;
    bool isNull() const { return kind() == JsonKind::null; }
    // The value of its kind; undefined for another kind.
    std::string_view stringView() const;
    bool boolean() const;
    std::int64_t int64() const;
    std::uint64_t uint64() const;
    double real() const;
    // The nlohmann value, or nullptr for a parsed document's value.
    const Json* json() const { return json_; }
    // The same value as an nlohmann value (copied or converted, keys in their order).
    Json toJson() const;

    // Members of an object: the value under `key`, or nullopt when absent. Of repeated keys the last
    // counts, as a parse into Json keeps it.
    std::optional<JsonValueRef> member(std::string_view key) const;
    // Elements of an array.
    std::size_t size() const;
    void forEachElement(void (*visit)(void* context, JsonValueRef element), void* context) const;

private:
    const Json* json_ = nullptr;
    JsonDomValue dom_;
};

// Strict typed access to the keys of one JSON object. A key that is absent and a key holding null are
// alike: the optional readers give none, the required ones fail, the defaulted ones give the default.
// Any other value of the wrong type fails with a JsonReadError naming the key path.
//
// A reader refers to its JSON value, to its parent's path and to the keys it was reached by (held as
// views: pass literals or texts that outlive it). Use it within the scope it was made in.
class JsonObjectReader {
public:
    // Fails when `value` is not an object.
    explicit JsonObjectReader(JsonValueRef value, const JsonPath& path = {});

    // The object itself; a reader over a parsed document has no Json value (std::logic_error).
    const Json& json() const;
    const JsonValueRef& value() const { return value_; }
    const JsonPath& path() const { return path_; }
    // The value under `key`, or none when the key is absent or null.
    std::optional<JsonValueRef> get(std::string_view key) const;
    // The same for a reader over Json: the value under `key`, or nullptr.
    const Json* find(std::string_view key) const;
    bool has(std::string_view key) const { return get(key).has_value(); }

    // Text: JSON strings only.
    std::optional<QString> optString(std::string_view key) const;
    QString requireString(std::string_view key) const;
    QString string(std::string_view key, const QString& fallback = {}) const;

    // Flags: JSON true or false only.
    std::optional<bool> optBool(std::string_view key) const;
    bool requireBool(std::string_view key) const;
    bool boolean(std::string_view key, bool fallback = false) const;

    // Whole numbers: any JSON number, a fraction cut toward zero (12.9 gives 12).
    std::optional<std::int64_t> optInt(std::string_view key) const;
    std::int64_t requireInt(std::string_view key) const;
    std::int64_t integer(std::string_view key, std::int64_t fallback = 0) const;

    // Real numbers: any JSON number.
    std::optional<double> optDouble(std::string_view key) const;
    double requireDouble(std::string_view key) const;
    double real(std::string_view key, double fallback = 0.0) const;

    // Decimal amounts (see DecimalConverter): a JSON number or a text holding a number.
    std::optional<Decimal> optDecimal(std::string_view key) const;
    Decimal requireDecimal(std::string_view key) const;
    Decimal decimal(std::string_view key, const Decimal& fallback = {}) const;

    // Nested objects.
    std::optional<JsonObjectReader> optObject(std::string_view key) const;
    JsonObjectReader requireObject(std::string_view key) const;

    // Arrays (over Json): the JSON array itself, or nullptr when absent.
    const Json* optArray(std::string_view key) const;
    const Json& requireArray(std::string_view key) const;
    // An array of strings; absent gives an empty list.
    QStringList stringList(std::string_view key) const;
    // An array of objects, each read by `read(const JsonObjectReader&)`; absent gives an empty list.
    template <class Read>
    auto objectList(std::string_view key, Read&& read) const
        -> QList<std::decay_t<decltype(read(std::declval<const JsonObjectReader&>()))>>;

    // Building blocks for readers of other shapes: the value itself, read at `path`.
    static QString asString(JsonValueRef value, const JsonPath& path);
    static bool asBool(JsonValueRef value, const JsonPath& path);
    static std::int64_t asInt(JsonValueRef value, const JsonPath& path);
    static double asDouble(JsonValueRef value, const JsonPath& path);
    static Decimal asDecimal(JsonValueRef value, const JsonPath& path);
    [[noreturn]] static void fail(const JsonPath& path, const std::string& problem);
    [[noreturn]] static void failType(const JsonPath& path, const char* expected, JsonValueRef got);

private:
    // The array under `key` (failing when it is something else), or none.
    std::optional<JsonValueRef> array(std::string_view key) const;

    JsonValueRef value_;
    JsonPath path_;
};

template <class Read>
auto JsonObjectReader::objectList(std::string_view key, Read&& read) const
    -> QList<std::decay_t<decltype(read(std::declval<const JsonObjectReader&>()))>> {
    using Record = std::decay_t<decltype(read(std::declval<const JsonObjectReader&>()))>;
    QList<Record> result;
    const auto list = array(key);
    if (!list) return result;
    struct Context {
        QList<Record>& result;
        Read& read;
        JsonPath listPath;
        std::size_t index = 0;
    } context{result, read, path_.child(key)};
    result.reserve(static_cast<qsizetype>(list->size()));
    list->forEachElement(
        [](void* opaque, JsonValueRef element) {
            auto& c = *static_cast<Context*>(opaque);
            const JsonPath elementPath = c.listPath.at(c.index++);
            c.result.push_back(c.read(JsonObjectReader(element, elementPath)));
        },
        &context);
    return result;
}
