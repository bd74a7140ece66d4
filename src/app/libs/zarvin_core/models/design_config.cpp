#include "app/libs/zarvin_core/models/design_config.h"

DesignConfig DesignConfig::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

DesignConfig DesignConfig::fromJson(const JsonObjectReader& json) {
    DesignConfig config;
    config.fields_ = json.json();
    return config;
}

Json DesignConfig::toJson() const { return fields_; }
