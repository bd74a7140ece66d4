#pragma once

#include <QString>
#include <cstdint>

#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// One entry of the design document's "tapbar_settings".
class TapBarSetting : public JsonSerializableModel {
public:
    QString deeplink;
    QString icon;
    QString iconActive;
    std::int64_t order = 0;  // a fraction is dropped; a number beyond the whole-number range reads as 0

    static TapBarSetting fromJson(const Json& json, const JsonPath& path = {});
    static TapBarSetting fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("TapBarSetting"); }
};
