#pragma once

#include <QString>

#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// The design configuration document. Readers are strict and all-or-nothing (JsonReadError).
class DesignConfig : public JsonSerializableModel {
public:
    static DesignConfig fromJson(const Json& json, const JsonPath& path = {});
    static DesignConfig fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("DesignConfig"); }

private:
    Json fields_ = Json::object();
};
