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

// Strict typed access to the keys of one JSON object. A key that is absent and a key holding null are
// alike: the optional readers give none, the required ones fail, the defaulted ones give the default.
// Any other value of the wrong type fails with a JsonReadError naming the key path.
//
// A reader refers to its JSON value, to its parent's path and to the keys it was reached by (held as
// views: pass literals or texts that outlive it). Use it within the scope it was made in.
class JsonObjectReader {
public:
    // Fails when `value` is not an object.
    explicit JsonObjectReader(const Json& value, const JsonPath& path = {});

    const Json& json() const { return value_; }
    const JsonPath& path() const { return path_; }
    // The value under `key`, or nullptr when the key is absent or null.
    const Json* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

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

    // Arrays: the JSON array itself, or nullptr when absent.
    const Json* optArray(std::string_view key) const;
    const Json& requireArray(std::string_view key) const;
    // An array of strings; absent gives an empty list.
    QStringList stringList(std::string_view key) const;
    // An array of objects, each read by `read(const JsonObjectReader&)`; absent gives an empty list.
    template <class Read>
    auto objectList(std::string_view key, Read&& read) const
        -> QList<std::decay_t<decltype(read(std::declval<const JsonObjectReader&>()))>>;

    // Building blocks for readers of other shapes: the value itself, read at `path`.
    static QString asString(const Json& value, const JsonPath& path);
    static bool asBool(const Json& value, const JsonPath& path);
    static std::int64_t asInt(const Json& value, const JsonPath& path);
    static double asDouble(const Json& value, const JsonPath& path);
    static Decimal asDecimal(const Json& value, const JsonPath& path);
    [[noreturn]] static void fail(const JsonPath& path, const std::string& problem);
    [[noreturn]] static void failType(const JsonPath& path, const char* expected, const Json& got);

private:
    const Json& value_;
    JsonPath path_;
};

template <class Read>
auto JsonObjectReader::objectList(std::string_view key, Read&& read) const
    -> QList<std::decay_t<decltype(read(std::declval<const JsonObjectReader&>()))>> {
    QList<std::decay_t<decltype(read(std::declval<const JsonObjectReader&>()))>> result;
    const Json* array = optArray(key);
    if (!array) return result;
    const JsonPath listPath = path_.child(key);
    result.reserve(static_cast<qsizetype>(array->size()));
    std::size_t index = 0;
    for (const Json& element : *array) {
        const JsonPath elementPath = listPath.at(index++);
        result.push_back(read(JsonObjectReader(element, elementPath)));
    }
    return result;
}
