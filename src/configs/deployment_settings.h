#pragma once

#include <QString>
#include <QStringList>

// Values of one deployment that are never literals in the code: service addresses, credentials and
// keys. Read once at start from a JSON file (path from LUMENO_DISPLAY_SETTINGS, else settings.json
// in the user's configuration folder). Every key is optional text; unknown keys are ignored.
struct DeploymentSettings {
    QString authBaseUrl;
    QString payloadsBaseUrl;
    QString terminalsBaseUrl;
    QString authPassword;
    QString crashReportingDsn;
    QString logStoreUrl;
    QString logStoreUser = QStringLiteral("kiosk-zarvin");
    QString logStoreTenant = QStringLiteral("lumeno");
    QString logStorePassword;
    QString configEndpointUrl;
    QString configEndpointId;
    QString configEndpointKey;
    QString devBackendUrl;
    QString designServiceUrl;
    QString designServiceToken;
    QString fallbackSettingsPin;

    static QString defaultPath();
    static QString path();  // LUMENO_DISPLAY_SETTINGS when set, else defaultPath()

    // Reads the file. A missing file gives the defaults; a file that is not a JSON object, or a key
    // that is not text, is reported in `problems` and the defaults stand for what could not be read.
    static DeploymentSettings load(const QString& path, QStringList* problems = nullptr);
};
