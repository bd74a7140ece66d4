#pragma once

#include <QString>

#include "support/debug/debug_overlay_settings.h"

// The diagnostic switches of staff and developers, kept in the preferences store through
// `ToolsStorage` (which must be open). The slow-down settings reach `CompactLogInterceptor` only
// through `updateSlowRequests`, which every slow-down setter runs.
class ServiceZarvinDebug {
public:
    static inline const QString keyDebugEnabled = QStringLiteral("ServiceZarvinDebug.keyDebugEnabled");
    static inline const QString keyUseDefaultConfig =
        QStringLiteral("ServiceZarvinDebug.keyUseDefaultConfig");
    static inline const QString keyCachedLogsInFile = QStringLiteral("ServiceDebug.keyCachedLogsInFile");
    static inline const QString keySlowRequests = QStringLiteral("ServiceDebug.keySlowRequests");
    static inline const QString keySlowRequestsUrl = QStringLiteral("ServiceDebug.keySlowRequestsUrl");
    static inline const QString keySlowRequestsMs = QStringLiteral("ServiceDebug.keySlowRequestsMs");
    // The customer configuration endpoint last loaded on the debug panel; stored protected.
    static inline const QString keyDebugUrl = QStringLiteral("ServiceZarvinAdapter.keyDebugUrl");
    static inline const QString keyDebugSecret = QStringLiteral("ServiceZarvinAdapter.keyDebugSecret");

    // False while the installation-source lock holds, whatever is stored.
    bool isDebugEnabled() const;
    void setDebugEnabled(bool value);
    // Releases the installation-source lock for good.
    void setUseInstallationSource();

    bool isUseDefaultConfig() const;
    void setUseDefaultConfig(bool value);

    bool isSavedLogsInFile() const;
    // Toggles the stored flag and starts switching the log file to match, without waiting.
    void switchSavedLogsInFile();
    // Starts bringing the log file output in line with the stored flag (nothing when it matches); the
    // debug overlay does so after each of its builds.
    void applySavedLogsInFile() const;

    bool isSlowRequests() const;
    void setSlowRequests(bool value);
    QString getSlowRequestsUrl() const;
    void setSlowRequestsUrl(const QString& text);
    // The delay as typed.
    QString getSlowRequestsMs() const;
    void setSlowRequestsMs(const QString& text);
    // Sets the interceptor's slow-down: the stored address part and delay when the switch is on, the
    // part is not empty and the delay is a whole number above 0; otherwise no slow-down.
    void updateSlowRequests() const;

    // "" when absent or when the stored value cannot be unprotected.
    QString getDebugUrl() const;
    QString getDebugSecret() const;
    // Throw std::runtime_error, storing nothing, when the value cannot be protected.
    void setDebugUrl(const QString& url);
    void setDebugSecret(const QString& secret);
    // Forgets the stored address and secret.
    void removeDebugEndpoint();

    // The debug overlay of a screen, taken at each of its builds: the enabled flag, the icon's
    // colours by variant, and the long press that opens the debug panel. After the frame in which it
    // was built, the log file is switched to the stored setting.
    DebugOverlaySettings overlay();
    // Pushes the debug panel (the route AppRoutes::debugPanel) on the main navigator; false when there
    // is no navigator yet or no page for the panel.
    static bool openDebugPanel();

private:
    void applyLogFileAfterFrame();

    bool installationSourceLock = true;
    bool logFileCheckPending_ = false;
};
