/*
 * Loads the listed assets from the compiled-in resources and registers the configured font
 * families at start. ServiceAssets::init runs once: it reads the asset list into names and paths,
 * tries each path and records whether it loaded, then tries the design's preloader image. After
 * that it awaits FontsLoader::loadFonts on the build configuration from ServiceZarvinBuildConfig.
 * loadFonts skips the families the font manifest declares and registers each of the rest from the
 * first font asset whose path begins with its name, or else from a downloaded file with exactly
 * that base name. Asset-list errors are logged and reported, whereas font errors propagate out of
 * init.
 */
#include "app/services/service_assets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <array>
#include <source_location>

#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/tools/fonts_downloader.h"
#include "app/tools/boot_logger.h"
#include "platform/crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/utils/stack_trace.h"

namespace {
// Start lines go to the boot log as well.
void report(const QString& line, std::source_location where = LUMENO_CALLER_LOCATION) {
    // Writes the boot log first, then the normal log with the caller's location.
    BootLogger::instance().log(line);
    logI(line, where);
}

// Throws runtime_error with the path and Qt's error text both when opening fails and when the read
// leaves an error, so the caller only gets bytes from a clean read.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
    return bytes;
}

void addLayerFamilies(QStringList& families, const DesignConfig& config) {
    // Missing variant layers become empty objects, so the three layers are always visited in
    // basic, classic, modern order.
    const std::array<Json, 3> layers = {
        config.designConfigBasic ? config.designConfigBasic->toJson() : Json::object(),
        config.designConfigClassic ? config.designConfigClassic->toJson() : Json::object(),
        config.designConfigModern ? config.designConfigModern->toJson() : Json::object()};
    for (const Json& layer : layers) FontsDownloader::extractFontFamilies(families, layer);
}

QStringList manifestFamilies() {
    // Without a manifest file no family is skipped. A manifest that exists but cannot be read
    // throws out of loadFonts.
    if (!QFile::exists(FontsLoader::manifestPath)) return {};
    const Json manifest = Json::parse(readAll(FontsLoader::manifestPath).toStdString());
    QStringList families;
    for (const Json& entry : manifest) {
        // Entries that are not objects, or that lack a text "family", are passed over instead of
        // failing the call.
        if (!entry.is_object()) continue;
        const auto family = entry.find("family");
        if (family != entry.end() && family->is_string()) {
            families << QString::fromStdString(family->get<std::string>());
        }
    }
    return families;
}

// The files the font download keeps: plain ".ttf"/".otf" names directly in its folder.
QStringList localFontFiles() {
    const QFileInfoList files =
        QDir(FontsDownloader::fontsFolder()).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    logI(QStringLiteral("Found %1 files in local dir").arg(files.size()));
    QStringList fonts;
    for (const QFileInfo& file : files) {
        // section(1, 1) takes the text between the first and second dot. For example, "Roboto.ttf"
        // gives "ttf", while "Roboto.Bold.ttf" gives "Bold" and is not listed.
        const QString extension = file.fileName().section(QLatin1Char('.'), 1, 1);
        if (extension != QLatin1String("ttf") && extension != QLatin1String("otf")) continue;
        logI(QStringLiteral("Found font ") + file.fileName() + QStringLiteral(" files in local dir"));
        fonts << file.fileName();
    }
    return fonts;
}

// The configured family then names whatever family the file itself declares.
void registerFamily(const QString& family, const QByteArray& bytes) {
    // addApplicationFontFromData returns -1 when the data is not a usable font. That case and a
    // font with no family names both throw.
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList own = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (own.isEmpty()) throw std::runtime_error("cannot register font family " + family.toStdString());
    // When the file's own family differs other than in case, the configured name becomes a
    // substitute for it. For example, configured "Brand Sans" with a file declaring "BrandSans"
    // makes QFont("Brand Sans") render with that file.
    if (own.first().compare(family, Qt::CaseInsensitive) != 0) QFont::insertSubstitution(family, own.first());
    logI(QStringLiteral("Registered font family ") + family + QStringLiteral(" as ") + own.first());
}
}  // namespace

// The order is the general configuration first, then for each localization its own layers followed
// by each of its brands' layers.
QStringList FontsLoader::fontFamilies(const BuildConfig& config) {
    QStringList families;
    addLayerFamilies(families, config.generalConfig.config);
    for (const Localization& localization : config.localizations) {
        addLayerFamilies(families, localization.config);
        for (const Brand& brand : localization.brands) addLayerFamilies(families, brand.config);
    }
    return families;
}

Task<void> FontsLoader::loadFonts(BuildConfig config) {
    const QStringList families = fontFamilies(config);
    logI(QStringLiteral("Founded fonts [") + families.join(QStringLiteral(", ")) + QLatin1Char(']'));
    // Asset paths come back sorted, so the first asset starting with a family's prefix is the one
    // used.
    const QStringList fontAssets = ServiceAssets::assetPaths(QStringLiteral("assets/fonts"));
    const QStringList manifest = manifestFamilies();
    const QStringList localFonts = localFontFiles();
    for (const QString& family : families) {
        // A blank family would take the first font file of all.
        if (family.isEmpty()) continue;
        // Matching is by substring. For example, a declared "Roboto Condensed" also skips the
        // family "Roboto".
        if (std::any_of(manifest.begin(), manifest.end(),
                        [&family](const QString& declared) { return declared.contains(family); })) {
            logT(QStringLiteral("Skip font family ") + family +
                 QStringLiteral(": the font manifest declares it"));
            continue;
        }
        // This is a prefix match on the whole relative path. For example, family "Inter" matches
        // both "assets/fonts/Inter.ttf" and "assets/fonts/InterDisplay.ttf", and whichever sorts
        // first wins.
        const QString prefix = QStringLiteral("assets/fonts/") + family;
        const auto asset = std::find_if(fontAssets.begin(), fontAssets.end(),
                                        [&prefix](const QString& path) { return path.startsWith(prefix); });
        QString file;
        if (asset != fontAssets.end()) {
            // assetPaths strips the root from each path, so the root is put back before reading.
            file = ServiceAssets::assetRoot + *asset;
        } else {
            logW(QStringLiteral("Not found asset for font family ") + family +
                 QStringLiteral(" trying load in local"));
            const auto local = std::find_if(
                localFonts.begin(), localFonts.end(),
                [&family](const QString& name) { return name.section(QLatin1Char('.'), 0, 0) == family; });
            // A family with neither an asset nor a local file stays unregistered without an error.
            if (local == localFonts.end()) continue;
            logI(QStringLiteral("Found local file for font family ") + *local);
            file = FontsDownloader::fontsFolder() + QLatin1Char('/') + *local;
        }
        // A throw here ends the coroutine, and init's co_await rethrows it.
        registerFamily(family, readAll(file));
    }
    co_return;
}

QStringList ServiceAssets::assetPaths(const QString& prefix) {
    QStringList paths;
    // Walks every file under "<root>assets" recursively. The root is cut off before the prefix
    // test, so ":/assets/fonts/A.ttf" is compared as "assets/fonts/A.ttf".
    QDirIterator it(assetRoot + QStringLiteral("assets"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(assetRoot.size());
        if (path.startsWith(prefix)) paths << path;
    }
    // QDirIterator gives no particular order, so sorting gives callers a stable one.
    paths.sort();
    return paths;
}

Task<void> ServiceAssets::init() {
    if (isInitialized_) {
        logT(QStringLiteral("Skip - already init"));
        co_return;
    }
    // The flag is set before any work. A second call made while this one waits on the fonts
    // therefore returns at once, even though the fonts are not yet registered.
    isInitialized_ = true;

    report(QStringLiteral("ServiceAssets.init: load assets begin"));
    loadAssets();
    report(QStringLiteral("ServiceAssets.init: load assets done"));

    buildConfig_ = di.get<ServiceZarvinBuildConfig>()->getBuildConfig();

    const std::optional<QString> preloader = buildConfig_->generalConfig.config.preloaderFile;
    // section(-1) keeps the text after the last '/', so "images/splash.png" becomes "splash.png"
    // and the load stays within assets/images.
    const QString piece = preloader ? preloader->section(QLatin1Char('/'), -1) : QString();
    // Only a plain file name inside the images folder.
    const bool plain =
        piece != QLatin1String(".") && piece != QLatin1String("..") && !piece.contains(QLatin1Char('\\'));
    // An absent or empty name, ".", "..", or a name with a backslash loads nothing. Otherwise
    // loadAsset records the outcome under "assets/images/<piece>".
    if (!piece.isEmpty() && plain) {
        report(QStringLiteral("ServiceAssets.init: load preloader ") + piece);
        loadAsset(QStringLiteral("assets/images/") + piece);
    }

    report(QStringLiteral("ServiceAssets.init: loadFonts begin"));
    // A font failure propagates out of init. The "done" line is then not reported, while
    // isInitialized_ stays true.
    co_await FontsLoader::loadFonts(*buildConfig_);
    report(QStringLiteral("ServiceAssets.init: loadFonts done"));
}

bool ServiceAssets::isAssetExists(const QString& name) const {
    // A direct path hit is checked first. Otherwise `name` is treated as a listed name and its
    // path is looked up. QMap::value gives false for keys it does not hold.
    if (loadedAssets_.value(name)) return true;
    const auto path = assetPaths_.constFind(name);
    return path != assetPaths_.constEnd() && loadedAssets_.value(*path);
}

void ServiceAssets::loadAssets() {
    try {
        const QByteArray text = readAll(assetRoot + assetListPath);
        // A blank list keeps the names already held. The loop below still tries those names.
        if (!text.trimmed().isEmpty()) {
            const Json list = Json::parse(text.toStdString());
            // Every entry is checked before assigning, so a malformed list leaves assetPaths_ as
            // it was. The error is caught below, and init goes on.
            if (!list.is_object()) throw std::invalid_argument("the asset list is not a JSON object");
            QMap<QString, QString> paths;
            for (const auto& [name, path] : list.items()) {
                if (!path.is_string())
                    throw std::invalid_argument("the path of asset " + name + " is not a text");
                paths.insert(QString::fromStdString(name), QString::fromStdString(path.get<std::string>()));
            }
            assetPaths_ = std::move(paths);
        }
        // Each path is tried even if earlier ones failed. A failed load records false instead of
        // throwing.
        for (const QString& path : assetPaths_) loadAsset(path);
    } catch (...) {
        // Catches every exception type, including those from readAll and from parsing, so the
        // asset list never fails init.
        const auto error = std::current_exception();
        logE(QStringLiteral("Failed load assets"), error);
        CrashReporting::instance().captureException(QStringLiteral("Error"), errorText(error),
                                                    stackTraceText());
    }
}

void ServiceAssets::loadAsset(const QString& path) {
    logI(QStringLiteral("Попытка загрузить файл: ") + path);
    QFile file(assetRoot + path);
    // The comma operator reads the whole file only to check that reading succeeds. The bytes are
    // discarded and only the outcome is kept.
    const bool loaded =
        file.open(QIODevice::ReadOnly) && (file.readAll(), file.error() == QFileDevice::NoError);
    // insert overwrites, so loading the same path again replaces its earlier outcome.
    loadedAssets_.insert(path, loaded);
    if (loaded) {
        logI(QStringLiteral("Файл ") + path + QStringLiteral(" успешно загружен"));
    } else {
        logI(QStringLiteral("Ошибка при загрузке файла: ") + path +
             QStringLiteral(". Файл не существует или недоступен."));
    }
}
