#pragma once

#include <QString>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;  // key order is kept: records write their keys in a fixed order

// QString goes into JSON as its UTF-8 text.
template <>
struct nlohmann::adl_serializer<QString> {
    static void to_json(Json& json, const QString& text) { json = text.toStdString(); }
    static void from_json(const Json& json, QString& text) {
        text = QString::fromStdString(json.get<std::string>());
    }
};

// Base of the JSON records: text form and equality come from toJson().
class JsonSerializableModel {
public:
    virtual ~JsonSerializableModel() = default;
    virtual Json toJson() const = 0;
    virtual QString className() const = 0;

    // Compact JSON text, keys in the record's order.
    QString toJsonString() const { return QString::fromStdString(toJson().dump()); }
    // How records appear in log lines: "ClassName: {...}".
    QString toString() const { return className() + QStringLiteral(": ") + toJsonString(); }

    // Records are equal when their JSON texts are, whatever their classes.
    bool operator==(const JsonSerializableModel& other) const {
        return toJsonString() == other.toJsonString();
    }
};
