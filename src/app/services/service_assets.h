#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/libs/zarvin_core/models/build_config.h"
#include "support/utils/async.h"

// Registers at run time the font families that a build configuration names: from the font assets,
// else from the font files that the configuration tools saved into the documents folder.
class FontsLoader {
public:
    // The families the application declares as its own fonts: a JSON list of {"family": text}.
    static inline QString manifestPath = QStringLiteral(":/assets/FontManifest.json");

    // Each family is registered from one file, and substituted with that file's own family name.
    // A file that cannot be read or registered fails the call; later families stay unregistered.
    static Task<void> loadFonts(BuildConfig config);

    // Every "font_family" text of the variant layers of the general configuration, then of each
    // localization and each of its brands, in that order and without repeats.
    static QStringList fontFamilies(const BuildConfig& config);
};

// What the screens take for granted at start: which assets load, the design's preloader image and the
// configured fonts.
class ServiceAssets {
public:
    // Where the assets are read from: the compiled-in resources ("<root>assets/...").
    static inline QString assetRoot = QStringLiteral(":/");
    static inline const QString assetListPath = QStringLiteral("assets/build_assets.json");

    // The paths of every asset that begins with `prefix`, in name order.
    static QStringList assetPaths(const QString& prefix);

    // Boot step "assets_init". Runs once; a second call only logs.
    Task<void> init();
    // True for a path that loaded, or a listed name whose path loaded.
    bool isAssetExists(const QString& name) const;

    const QMap<QString, bool>& loadedAssets() const { return loadedAssets_; }
    const QMap<QString, QString>& assetNames() const { return assetPaths_; }
    bool isInitialized() const { return isInitialized_; }

private:
    void loadAssets();
    void loadAsset(const QString& path);

    QMap<QString, bool> loadedAssets_;
    QMap<QString, QString> assetPaths_;
    std::optional<BuildConfig> buildConfig_;
    bool isInitialized_ = false;
};
