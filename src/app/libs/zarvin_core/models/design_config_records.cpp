/*
 * Implements the string forms, the theme kind and the readers and writers of the records nested in
 * the design document. Records built by DESIGN_JSON_DEFINE_IO read each field as none when it is
 * absent or null and write only the fields that are present. TimeInterval and MapsConfig instead
 * write every key on each call, whatever its text.
 */
#include "app/libs/zarvin_core/models/design_config_records.h"

QString toString(ColorTheme theme) {
    return theme == ColorTheme::dark ? QStringLiteral("ColorTheme.dark") : QStringLiteral("ColorTheme.light");
}

QString toString(ProductImageShape shape) {
    return shape == ProductImageShape::rectangle ? QStringLiteral("ProductImageShape.rectangle")
                                                 : QStringLiteral("ProductImageShape.square");
}

// Matches the exact strings only, so "Dark", a number or null all give none; the path goes unused
// because nothing here fails.
std::optional<ColorTheme> DesignJson::Theme::fromJson(const Json& value, const JsonPath&) {
    if (value == "light") return ColorTheme::light;
    if (value == "dark") return ColorTheme::dark;
    return std::nullopt;
}

Json DesignJson::Theme::toJson(ColorTheme theme) {
    // Every theme other than dark is written as "light", which covers both enum values.
    return theme == ColorTheme::dark ? "dark" : "light";
}

// ColorStyles

DESIGN_JSON_DEFINE_IO(ColorStyles, DESIGN_COLOR_STYLES_FIELDS)

// FontStyles

DESIGN_JSON_DEFINE_IO(FontStyles, DESIGN_FONT_STYLES_FIELDS)

// TimeInterval

TimeInterval TimeInterval::fromJson(const JsonObjectReader& json) {
    TimeInterval record;
    record.from = json.string("from");
    record.to = json.string("to");
    return record;
}

Json TimeInterval::toJson() const {
    Json json = Json::object();
    json["from"] = from;
    json["to"] = to;
    return json;
}

// ButtonBarSetting

ButtonBarSetting ButtonBarSetting::fromJson(const JsonObjectReader& json) {
    ButtonBarSetting record;
    record.link = json.string("link");
    // Raw keeps any non-null value unchecked; absent or null gives none, and toJson then leaves
    // "labels" out.
    record.labels = DesignJson::read<DesignJson::Raw>(json, "labels");
    return record;
}

Json ButtonBarSetting::toJson() const {
    Json json = Json::object();
    json["link"] = link;
    DesignJson::write<DesignJson::Raw>(json, "labels", labels);
    return json;
}

// MapsConfig

MapsConfig MapsConfig::fromJson(const JsonObjectReader& json) {
    MapsConfig record;
    record.mapService = json.string("map_service");
    record.homescreenMap = json.string("homescreen_map");
    record.mapStyle = json.string("map_style");
    record.apiKey = json.string("api_key");
    record.yandexWebApiKey = json.string("yandex_web_api_key");
    return record;
}

Json MapsConfig::toJson() const {
    Json json = Json::object();
    json["map_service"] = mapService;
    json["homescreen_map"] = homescreenMap;
    json["map_style"] = mapStyle;
    json["api_key"] = apiKey;
    json["yandex_web_api_key"] = yandexWebApiKey;
    return json;
}

// DesignConfigQuestionnaire

DESIGN_JSON_DEFINE_IO(DesignConfigQuestionnaire, DESIGN_QUESTIONNAIRE_FIELDS)
