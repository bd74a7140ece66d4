/*
 * Product flavour: fixed component and token user names, the master realm, Russian, a 60-second
 * subscription check and neither debug nor test mode. The deployment settings pass through the
 * inherited constructor.
 */
#pragma once

#include "configs/config.h"

class ConfigProduct final : public Config {
public:
    using Config::Config;

    QString componentKey() const override { return QStringLiteral("lumeno-app"); }
    QString tokenUserName() const override { return QStringLiteral("lumeno-app"); }
    QString authRealm() const override { return QStringLiteral("master"); }
    QString languageCode() const override { return QStringLiteral("ru"); }
    std::chrono::seconds subscriptionCheckPeriod() const override { return std::chrono::seconds(60); }
    bool isDebug() const override { return false; }
    bool isTest() const override { return false; }
};
