#pragma once

#include <QCommandLineOption>
#include <QString>
#include <optional>

#include "support/libs/json_models/json_serializable_model.h"

// Where the demo's private broker listens and with which credentials; handed from the broker program to
// the back end and the point of sale through a file that only the user can read.
struct BrokerAddress {
    QString host;
    quint16 port = 0;
    QString vhost;
    QString user;
    QString password;

    Json toJson() const;
    static std::optional<BrokerAddress> fromJson(const Json& json);

    // Written with mode 0600 (it holds the password).
    bool save(const QString& path) const;
    static std::optional<BrokerAddress> load(const QString& path, QString* error = nullptr);

    // The "rabbit_mq_config" of a connect answer (the port as text).
    Json connectConfig() const;
};

// The --broker-file option of the programs that use the demo broker.
QCommandLineOption brokerFileOption();
