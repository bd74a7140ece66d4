/*
 * Declares the models of the pairing payload, nested as RootPayload, then PayloadData, then
 * Connection and TerminalInfo, with TerminalInfo holding the terminal, group and restaurant. Every
 * model except RootPayload is a JsonSerializableModel with three parts: a static fromJson that
 * takes the reader of its own object, a toJson that writes the same keys, and a className naming
 * the type.
 */
#pragma once

#include <QString>
#include <cstdint>

#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// The pairing payload: which terminal of the point of sale the display belongs to. Every key is
// required; readers throw JsonReadError.

class OvraTerminal : public JsonSerializableModel {
public:
    QString id;
    QString name;
    static OvraTerminal fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("OvraTerminal"); }
};

class OvraTerminalGroup : public JsonSerializableModel {
public:
    QString id;
    QString name;
    static OvraTerminalGroup fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("OvraTerminalGroup"); }
};

class OvraRestaurant : public JsonSerializableModel {
public:
    QString name;
    QString companyName;
    QString address;
    static OvraRestaurant fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("OvraRestaurant"); }
};

// The point-of-sale side of the pairing: its terminal id in the back end and its component.
class Connection : public JsonSerializableModel {
public:
    // Filled from "terminal_id" of the "connection" object, apart from the id inside
    // "terminal_info.terminal".
    QString terminalId;
    QString componentName;
    static Connection fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Connection"); }
};

class TerminalInfo : public JsonSerializableModel {
public:
    OvraTerminal terminal;
    OvraTerminalGroup terminalGroup;
    OvraRestaurant restaurant;
    static TerminalInfo fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("TerminalInfo"); }
};

class PayloadData : public JsonSerializableModel {
public:
    Connection connection;
    TerminalInfo terminalInfo;
    // Two readers: this one takes the raw value and wraps it, the other is used when a parent
    // already holds a reader for the object.
    static PayloadData fromJson(const Json& json);
    static PayloadData fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("PayloadData"); }
};

// Not a JsonSerializableModel, so it has no className; its fromJson takes the raw top-level value.
struct RootPayload {
    // Stays 0 only on a default-built value; fromJson always sets it from the required
    // "seconds_left".
    std::int64_t secondsLeft = 0;
    PayloadData payload;

    static RootPayload fromJson(const Json& json);
    Json toJson() const;
};
