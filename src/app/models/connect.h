#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// The answer of connect: broker credentials and the terminal's settings. Readers throw JsonReadError.

struct RabbitMQConfig {
    QString user;
    QString password;
    QString vhost;
    QString host;
    QString port;  // a text, as the terminals service sends it

    static RabbitMQConfig fromJson(const JsonObjectReader& json);
    Json toJson() const;
};

struct TerminalConfigData {
    std::optional<std::int64_t> sessionTimeoutMinutes;
    std::optional<QString> settingsPin;

    static TerminalConfigData fromJson(const Json& json);
    static TerminalConfigData fromJson(const JsonObjectReader& json);
    Json toJson() const;
    // The map text with the settings PIN masked.
    QString toLogText() const;
};

struct TerminalConfig {
    std::optional<TerminalConfigData> data;

    static TerminalConfig fromJson(const JsonObjectReader& json);
    Json toJson() const;
};

struct ConnectResponse {
    QString id;
    std::int64_t number = 0;
    RabbitMQConfig rabbitMqConfig;
    TerminalConfig config;
    Json attributes = Json::array();
    Json tasks = Json::array();

    static ConnectResponse fromJson(const Json& json);
    Json toJson() const;
    // The map text with the broker password and the settings PIN masked.
    QString toLogText() const;
};

struct Attribute {
    QString key;
    QString value;
    Json toJson() const;
};

struct ConnectData {
    QList<Attribute> attributes;
    Json toJson() const;
};
