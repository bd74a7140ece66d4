/*
 * Encodes the subscription task the display sends and reads the terminals service's reply to it.
 * The reply's payload and result stay raw Json, and every other field is required.
 */
#include "app/models/tasks.h"

Json TaskPayload::toJson() const {
    return Json{{"terminal_id", terminalId}, {"device_name", deviceName}, {"component_key", componentKey}};
}

Json TaskData::toJson() const {
    return Json{
        {"method", method}, {"relative_expiration", relativeExpiration}, {"payload", payload.toJson()}};
}

TaskResponse TaskResponse::fromJson(const Json& json) {
    const JsonObjectReader reader(json);
    TaskResponse value;
    value.id = reader.requireString("id");
    value.terminalId = reader.requireString("terminal_id");
    value.componentKey = reader.requireString("component_key");
    value.relativeExpiration = reader.requireInt("relative_expiration");
    value.method = reader.requireString("method");
    // "payload" may be absent; when present it must be an object and is kept whole.
    if (auto payload = reader.optObject("payload")) value.payload = payload->json();
    value.status = reader.requireInt("status");
    // "result" is kept whatever its JSON type, whenever the key exists.
    if (const Json* result = reader.find("result")) value.result = *result;
    value.updatedAt = reader.requireString("updated_at");
    value.createdAt = reader.requireString("created_at");
    return value;
}

Json TaskResponse::toJson() const {
    Json json{{"id", id},
              {"terminal_id", terminalId},
              {"component_key", componentKey},
              {"relative_expiration", relativeExpiration},
              {"method", method}};
    // Optional keys are written only when set, so an absent payload or result stays absent after a
    // round trip.
    if (payload) json["payload"] = *payload;
    json["status"] = status;
    if (result) json["result"] = *result;
    json["updated_at"] = updatedAt;
    json["created_at"] = createdAt;
    return json;
}
