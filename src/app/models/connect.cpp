/*
 * Reads the connect answer and writes connect requests as JSON. ConnectResponse::fromJson requires
 * every top-level key and hands the broker and terminal objects to their own readers, while the
 * terminal settings inside them are optional. toLogText renders the written JSON through
 * maskedMapText.
 */
#include "app/models/connect.h"

#include "app/models/map_text.h"

RabbitMQConfig RabbitMQConfig::fromJson(const JsonObjectReader& json) {
    RabbitMQConfig value;
    value.user = json.requireString("user");
    value.password = json.requireString("password");
    value.vhost = json.requireString("vhost");
    value.host = json.requireString("host");
    // The port is read as a text like the other four keys, and all five are required.
    value.port = json.requireString("port");
    return value;
}

Json RabbitMQConfig::toJson() const {
    return Json{{"user", user}, {"password", password}, {"vhost", vhost}, {"host", host}, {"port", port}};
}

TerminalConfigData TerminalConfigData::fromJson(const Json& json) {
    return fromJson(JsonObjectReader(json));
}

TerminalConfigData TerminalConfigData::fromJson(const JsonObjectReader& json) {
    TerminalConfigData value;
    // Both settings are optional; missing ones stay unset and are left out again by toJson.
    value.sessionTimeoutMinutes = json.optInt("session_timeout_minutes");
    value.settingsPin = json.optString("settings_pin");
    return value;
}

Json TerminalConfigData::toJson() const {
    Json json = Json::object();
    if (sessionTimeoutMinutes) json["session_timeout_minutes"] = *sessionTimeoutMinutes;
    if (settingsPin) json["settings_pin"] = *settingsPin;
    return json;
}

QString TerminalConfigData::toLogText() const {
    return maskedMapText(toJson());
}

TerminalConfig TerminalConfig::fromJson(const JsonObjectReader& json) {
    TerminalConfig value;
    // A config without "data" is accepted and written back as an empty object.
    if (auto data = json.optObject("data")) value.data = TerminalConfigData::fromJson(*data);
    return value;
}

Json TerminalConfig::toJson() const {
    Json json = Json::object();
    if (data) json["data"] = data->toJson();
    return json;
}

ConnectResponse ConnectResponse::fromJson(const Json& json) {
    const JsonObjectReader reader(json);
    ConnectResponse value;
    value.id = reader.requireString("id");
    value.number = reader.requireInt("number");
    value.rabbitMqConfig = RabbitMQConfig::fromJson(reader.requireObject("rabbit_mq_config"));
    value.config = TerminalConfig::fromJson(reader.requireObject("config"));
    // attributes and tasks are kept as raw JSON arrays; their entries are not checked here.
    value.attributes = reader.requireArray("attributes");
    value.tasks = reader.requireArray("tasks");
    return value;
}

Json ConnectResponse::toJson() const {
    return Json{{"id", id},
                {"number", number},
                {"rabbit_mq_config", rabbitMqConfig.toJson()},
                {"config", config.toJson()},
                {"attributes", attributes},
                {"tasks", tasks}};
}

// Masks the text built from toJson, so it shows exactly the keys that would be sent back.
QString ConnectResponse::toLogText() const {
    return maskedMapText(toJson());
}

Json Attribute::toJson() const {
    return Json{{"key", key}, {"value", value}};
}

// Writes {"attributes": [{"key": ..., "value": ...}, ...]}; an empty list still writes the key
// with [].
Json ConnectData::toJson() const {
    Json list = Json::array();
    for (const auto& attribute : attributes) list.push_back(attribute.toJson());
    return Json{{"attributes", list}};
}
