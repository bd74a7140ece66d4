#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include "display_environment.h"
#include "peers/fake_back_end.h"
#include "rabbit_broker.h"

// The home of one real display process and its peers: the fake back end, whose connect answer
// carries the test broker's credentials; the display's own terminal id stored in its preferences,
// with its queue declared on the broker (the point of sale owns it: the display only declares it
// passively); a settings file pointing at the fake back end.
struct DisplayHome {
    static inline const QString kAuthPassword = QStringLiteral("e2e-pass#1");

    // Fatal failures inside are checked by the caller with ASSERT_NO_FATAL_FAILURE.
    void prepare(RabbitBroker& broker) {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(backEnd.start());
        backEnd.password = kAuthPassword;
        backEnd.connectAnswer["rabbit_mq_config"] =
            Json{{"user", broker.user().toStdString()},
                 {"password", broker.password().toStdString()},
                 {"vhost", broker.vhost().toStdString()},
                 {"host", "127.0.0.1"},
                 {"port", QString::number(broker.port()).toStdString()}};
        ownId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        queue = ownId + QStringLiteral("-lumeno-app");
        ASSERT_TRUE(broker.declareQueue(queue));
        ASSERT_TRUE(writePrivateFile(
            home.filePath("data/lumeno/lumeno-display/preferences.json"),
            QByteArray::fromStdString(Json{{"ServiceTerminals.keyTerminalId", ownId.toStdString()}}.dump())));
        settingsPath = home.filePath("settings.json");
        const std::string base = backEnd.baseUrl().toStdString();
        ASSERT_TRUE(writePrivateFile(settingsPath, QByteArray::fromStdString(Json{
                                                       {"auth_base_url", base},
                                                       {"payloads_base_url", base},
                                                       {"terminals_base_url", base},
                                                       {"auth_password", kAuthPassword.toStdString()},
                                                       {"fallback_settings_pin",
                                                        "1111"}}.dump())));
    }

    QTemporaryDir home;
    FakeBackEnd backEnd;
    QString ownId;
    QString queue;
    QString settingsPath;
};
