/*
 * Reads and writes one tap bar entry as a JSON object with the keys deeplink, icon, icon_active
 * and order. The reader-based fromJson does the work; the Json overload only wraps the value and
 * its path in a reader.
 */
#include "app/libs/zarvin_core/models/tap_bar_setting.h"

namespace {

// An absent "order" reads as 0.
std::int64_t readOrder(const JsonObjectReader& json) {
    const Json* value = json.find("order");
    if (!value) return 0;
    try {
        return JsonObjectReader::asInt(*value, json.path().child("order"));
    } catch (const JsonReadError&) {
        // A value that is not a JSON number rethrows the read error with its path; only a number
        // that asInt rejects falls back to 0.
        if (!value->is_number()) throw;
        return 0;  // finite but out of range: absent rather than an undefined conversion
    }
}

}  // namespace

TapBarSetting TapBarSetting::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

TapBarSetting TapBarSetting::fromJson(const JsonObjectReader& json) {
    TapBarSetting record;
    record.deeplink = json.string("deeplink");
    record.icon = json.string("icon");
    record.iconActive = json.string("icon_active");
    record.order = readOrder(json);
    return record;
}

Json TapBarSetting::toJson() const {
    Json json = Json::object();
    json["deeplink"] = deeplink;
    json["icon"] = icon;
    json["icon_active"] = iconActive;
    json["order"] = order;
    return json;
}
