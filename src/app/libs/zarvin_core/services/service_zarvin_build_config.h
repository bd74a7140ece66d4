#pragma once

#include <QString>
#include <optional>

#include "app/libs/zarvin_core/models/build_config.h"
#include "support/libs/rest/http/http_types.h"
#include "support/utils/async.h"

// Loads and holds the build configuration: from the asset file, or (debug panel) from the customer
// configuration endpoint with the fonts it names.
class ServiceZarvinBuildConfig {
public:
    static inline QString assetPath = QStringLiteral(":/assets/build_config.json");

    // Process-wide: whether the configuration comes from the endpoint. Only the debug panel sets it.
    static inline bool useDebugUrl = false;
    // The endpoint address and its "Authorization" value ("Api-Key <key>"); until set, built from the
    // deployment settings of `Config`.
    static QString debugUrl();
    static void setDebugUrl(const QString& url);
    static QString debugSecret();
    static void setDebugSecret(const QString& secret);
    // Back to the addresses built from the deployment settings.
    static void resetDebugEndpoint();
    // The configuration used when the endpoint cannot be read.
    static BuildConfig debugConfig();
    // Back to the values of a fresh process.
    static void resetForTesting();

    // Boot step "build_config_init" (and the debug panel after a reset).
    Task<void> init();
    // True when the asset file was read and applied; also kept as loadedFromFile().
    Task<bool> initFromFile();
    // GETs the configuration from `url` (upgraded to https) with "Authorization: <secret>". Does not
    // apply it. Fails on any HTTP or decoding error, a status outside 200..299 included.
    Task<BuildConfig> fetchFromBackEnd(QString secret, QString url);
    // Stores `config` and rebuilds the design from it.
    void setBuildConfig(BuildConfig config);
    // The current configuration; throws std::logic_error while none was ever set.
    const BuildConfig& getBuildConfig() const;

    // The result of the last initFromFile, whoever called it; false before any.
    bool loadedFromFile() const { return loadedFromFile_; }

private:
    Task<void> initDev();
    Task<void> initFromBackEnd();
    Task<void> setupFonts(QString secret, QString url);

    bool loadedFromFile_ = false;
    std::optional<BuildConfig> buildConfig_;

    static inline std::optional<QString> debugUrl_;
    static inline std::optional<QString> debugSecret_;
};
