/*
 * Abstract build configuration: each flavour overrides the pure virtual identity, realm, language,
 * period and mode queries. The service addresses and the token password come from the deployment
 * settings, which the object holds by value.
 */
#pragma once

#include <QString>
#include <chrono>

#include "configs/deployment_settings.h"

// Build-time configuration of one flavour, with the deployment settings behind it.
class Config {
public:
    explicit Config(DeploymentSettings settings) : settings_(std::move(settings)) {}
    virtual ~Config() = default;

    virtual QString componentKey() const = 0;
    virtual QString tokenUserName() const = 0;
    virtual QString authRealm() const = 0;
    virtual QString languageCode() const = 0;
    virtual std::chrono::seconds subscriptionCheckPeriod() const = 0;
    virtual bool isDebug() const = 0;
    virtual bool isTest() const = 0;

    // The token password is the deployment's auth_password key, empty when the settings file lacks
    // it.
    QString tokenPassword() const { return settings_.authPassword; }
    QString authBaseUrl() const { return settings_.authBaseUrl; }
    QString payloadsBaseUrl() const { return settings_.payloadsBaseUrl; }
    QString terminalsBaseUrl() const { return settings_.terminalsBaseUrl; }
    const DeploymentSettings& settings() const { return settings_; }

private:
    DeploymentSettings settings_;
};
