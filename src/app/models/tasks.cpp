#include "app/models/tasks.h"

namespace {
std::string s(const QString& text) {
    return text.toStdString();
}
}  // namespace

Json TaskPayload::toJson() const {
    return Json{{"terminal_id", s(terminalId)}, {"device_name", s(deviceName)}, {"component_key", s(componentKey)}};
}

Json TaskData::toJson() const {
    return Json{{"method", s(method)}, {"relative_expiration", relativeExpiration}, {"payload", payload.toJson()}};
}

TaskResponse TaskResponse::fromJson(const Json& json) {
    const JsonObjectReader reader(json);
    TaskResponse value;
    value.id = reader.requireString("id");
    value.terminalId = reader.requireString("terminal_id");
    value.componentKey = reader.requireString("component_key");
    value.relativeExpiration = reader.requireInt("relative_expiration");
    value.method = reader.requireString("method");
    if (auto payload = reader.optObject("payload")) value.payload = payload->json();
    value.status = reader.requireInt("status");
    if (const Json* result = reader.find("result")) value.result = *result;
    value.updatedAt = reader.requireString("updated_at");
    value.createdAt = reader.requireString("created_at");
    return value;
}

Json TaskResponse::toJson() const {
    Json json{{"id", s(id)},
              {"terminal_id", s(terminalId)},
              {"component_key", s(componentKey)},
              {"relative_expiration", relativeExpiration},
              {"method", s(method)}};
    if (payload) json["payload"] = *payload;
    json["status"] = status;
    if (result) json["result"] = *result;
    json["updated_at"] = s(updatedAt);
    json["created_at"] = s(createdAt);
    return json;
}
