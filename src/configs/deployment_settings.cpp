/*
 * Finds and reads the deployment settings file. path() prefers the environment variable over the
 * per-user configuration location. load() parses the file into a DeploymentSettings and collects
 * each complaint as text instead of failing. Each key in its table maps onto one string member, so
 * JSON keys outside the table are never read.
 */
#include "configs/deployment_settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

QString DeploymentSettings::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/settings.json");
}

QString DeploymentSettings::path() {
    // An empty variable counts as unset, so the default path applies.
    const QString fromEnv = qEnvironmentVariable("LUMENO_DISPLAY_SETTINGS");
    return fromEnv.isEmpty() ? defaultPath() : fromEnv;
}

DeploymentSettings DeploymentSettings::load(const QString& path, QStringList* problems) {
    DeploymentSettings settings;
    // Problems are collected only when the caller passes a list; with nullptr they are dropped.
    auto problem = [problems](const QString& text) {
        if (problems) problems->append(text);
    };
    QFile file(path);
    // A missing file is not a problem: the defaults, including the two log store names, come back
    // with nothing reported.
    if (!file.exists()) return settings;
    // Loose permissions are only reported; reading goes on.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        problem(
            QStringLiteral("settings file %1 is readable by group or others; it holds secrets, make it 0600")
                .arg(path));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem(QStringLiteral("settings file %1 cannot be read: %2").arg(path, file.errorString()));
        return settings;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Malformed JSON and valid JSON whose top level is an array or a scalar both end here. The
    // message gives the parser's error or, for a non-object, says so.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        problem(QStringLiteral("settings file %1 is not a JSON object (%2); starting with empty settings")
                    .arg(path, parseError.error != QJsonParseError::NoError
                                   ? parseError.errorString()
                                   : QStringLiteral("not an object")));
        return settings;
    }
    const QJsonObject object = document.object();
    // Pointers to members let one loop fill every field. For example, {"auth_password": "x"} sets
    // authPassword to "x" and leaves the other fields at their defaults.
    const std::pair<const char*, QString DeploymentSettings::*> keys[] = {
        {"auth_base_url", &DeploymentSettings::authBaseUrl},
        {"payloads_base_url", &DeploymentSettings::payloadsBaseUrl},
        {"terminals_base_url", &DeploymentSettings::terminalsBaseUrl},
        {"auth_password", &DeploymentSettings::authPassword},
        {"crash_reporting_dsn", &DeploymentSettings::crashReportingDsn},
        {"log_store_url", &DeploymentSettings::logStoreUrl},
        {"log_store_user", &DeploymentSettings::logStoreUser},
        {"log_store_tenant", &DeploymentSettings::logStoreTenant},
        {"log_store_password", &DeploymentSettings::logStorePassword},
        {"config_endpoint_url", &DeploymentSettings::configEndpointUrl},
        {"config_endpoint_id", &DeploymentSettings::configEndpointId},
        {"config_endpoint_key", &DeploymentSettings::configEndpointKey},
        {"dev_backend_url", &DeploymentSettings::devBackendUrl},
        {"design_service_url", &DeploymentSettings::designServiceUrl},
        {"design_service_token", &DeploymentSettings::designServiceToken},
        {"fallback_settings_pin", &DeploymentSettings::fallbackSettingsPin},
    };
    for (const auto& [key, field] : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Absent and null keys keep the default, so null cannot clear logStoreUser or
        // logStoreTenant.
        if (value.isUndefined() || value.isNull()) continue;
        // A number or boolean is reported and skipped, not converted; the remaining keys still
        // load.
        if (!value.isString()) {
            problem(QStringLiteral("settings key \"%1\" must be text; ignored").arg(QLatin1String(key)));
            continue;
        }
        // Any text, empty included, replaces the default.
        settings.*field = value.toString();
    }
    return settings;
}
