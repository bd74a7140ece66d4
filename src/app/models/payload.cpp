/*
 * Reads and writes the pairing payload tree. RootPayload::fromJson opens the top object,
 * PayloadData splits it into the connection and the terminal info, and TerminalInfo hands its
 * three sub-objects to the terminal, group and restaurant readers. Each reader takes a
 * JsonObjectReader for its own object, so a missing key is reported by the reader of the level
 * that needs it. Every toJson writes back the same key names, so the output of toJson reads again
 * with fromJson.
 */
#include "app/models/payload.h"

OvraTerminal OvraTerminal::fromJson(const JsonObjectReader& json) {
    OvraTerminal value;
    value.id = json.requireString("id");
    value.name = json.requireString("name");
    return value;
}

Json OvraTerminal::toJson() const {
    return Json{{"id", id}, {"name", name}};
}

OvraTerminalGroup OvraTerminalGroup::fromJson(const JsonObjectReader& json) {
    OvraTerminalGroup value;
    value.id = json.requireString("id");
    value.name = json.requireString("name");
    return value;
}

Json OvraTerminalGroup::toJson() const {
    return Json{{"id", id}, {"name", name}};
}

OvraRestaurant OvraRestaurant::fromJson(const JsonObjectReader& json) {
    OvraRestaurant value;
    value.name = json.requireString("name");
    value.companyName = json.requireString("company_name");
    value.address = json.requireString("address");
    return value;
}

Json OvraRestaurant::toJson() const {
    return Json{{"name", name}, {"company_name", companyName}, {"address", address}};
}

Connection Connection::fromJson(const JsonObjectReader& json) {
    Connection value;
    value.terminalId = json.requireString("terminal_id");
    value.componentName = json.requireString("component_name");
    return value;
}

Json Connection::toJson() const {
    return Json{{"terminal_id", terminalId}, {"component_name", componentName}};
}

TerminalInfo TerminalInfo::fromJson(const JsonObjectReader& json) {
    TerminalInfo value;
    // All three sub-objects are required; a missing "terminal_group" stops the read before
    // "restaurant" is looked at.
    value.terminal = OvraTerminal::fromJson(json.requireObject("terminal"));
    value.terminalGroup = OvraTerminalGroup::fromJson(json.requireObject("terminal_group"));
    value.restaurant = OvraRestaurant::fromJson(json.requireObject("restaurant"));
    return value;
}

Json TerminalInfo::toJson() const {
    return Json{{"terminal", terminal.toJson()},
                {"terminal_group", terminalGroup.toJson()},
                {"restaurant", restaurant.toJson()}};
}

PayloadData PayloadData::fromJson(const Json& json) {
    // Entry for a raw Json value: it wraps the value in a reader and takes the same path as the
    // overload below.
    return fromJson(JsonObjectReader(json));
}

PayloadData PayloadData::fromJson(const JsonObjectReader& json) {
    PayloadData value;
    value.connection = Connection::fromJson(json.requireObject("connection"));
    value.terminalInfo = TerminalInfo::fromJson(json.requireObject("terminal_info"));
    return value;
}

Json PayloadData::toJson() const {
    return Json{{"connection", connection.toJson()}, {"terminal_info", terminalInfo.toJson()}};
}

RootPayload RootPayload::fromJson(const Json& json) {
    const JsonObjectReader reader(json);
    RootPayload value;
    // "seconds_left" is read as an integer and kept in the 64-bit field; a missing key stops the
    // read before "payload" is touched.
    value.secondsLeft = reader.requireInt("seconds_left");
    value.payload = PayloadData::fromJson(reader.requireObject("payload"));
    return value;
}

Json RootPayload::toJson() const {
    return Json{{"seconds_left", secondsLeft}, {"payload", payload.toJson()}};
}
