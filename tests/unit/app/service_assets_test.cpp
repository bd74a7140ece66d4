/*
 * Tests ServiceAssets.init and FontsLoader against a temporary asset root. The fixture points
 * ServiceAssets::assetRoot and FontsLoader::manifestPath into a QTemporaryDir. It also empties the
 * downloaded-fonts folder, forgets application fonts and substitutions, and captures boot logger
 * lines. TearDown restores the resource paths. Tests write build_assets.json, images, font files
 * and a manifest, build a BuildConfig with configWithFamilies, and run init or loadFonts through
 * awaitTask. They then check isAssetExists, loadedAssets, crash reports, boot lines and the font
 * substitutions the toolkit is left with. Font cases copy system DejaVu files under configured
 * names, so the family that renders shows which file was registered.
 */
#include "app/services/service_assets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/libs/zarvin_core/services/service_zarvin_base_url.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/libs/zarvin_core/tools/fonts_downloader.h"
#include "app/tools/boot_logger.h"
#include "await.h"
#include "design_services.h"
#include "recording_crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"

namespace {
// The font tests need these system files and assert that they exist before using them.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
const QString kSans = kDejaVu + QStringLiteral("DejaVuSans.ttf");
const QString kSerif = kDejaVu + QStringLiteral("DejaVuSerif.ttf");
const QString kMono = kDejaVu + QStringLiteral("DejaVuSansMono.ttf");

// Creates parent folders first. A failed ASSERT returns only from this helper, not from the test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unreadable or absent file yields an empty array, which would then be written as an empty
    // copy.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A build configuration whose basic layer names `basic` and classic layer names `classic`.
BuildConfig configWithFamilies(const QStringList& basic, const QStringList& classic = {},
                               const QString& preloader = {}) {
    // At most two families are used: the first under "medium" and the second under "name". An
    // empty list gives an empty layer object.
    auto styles = [](const QStringList& families) {
        Json layer = Json::object();
        const char* keys[] = {"medium", "name"};  // in the layer's writing order
        for (int i = 0; i < families.size() && i < 2; ++i) {
            layer[keys[i]] = {{"size", 20}, {"height", 1.0}, {"font_family", families[i].toStdString()}};
        }
        return layer;
    };
    Json config = {{"design_config_basic", styles(basic)}, {"design_config_classic", styles(classic)}};
    // A null preloader leaves the key out, while an empty string writes "". This lets the cases
    // tell "absent" apart from "empty".
    if (!preloader.isNull()) config["preloader_file"] = preloader.toStdString();
    return BuildConfig::fromJson(Json{{"general_config", {{"config", config}}}});
}

// The substitutes of `family` as one text (the toolkit keeps them in lower case).
std::string substitutes(const QString& family) {
    return QFont::substitutes(family).join(QStringLiteral(", ")).toStdString();
}

// Families of the fonts the application registered itself (the system's are left out).
QStringList applicationFamilies() {
    QStringList families;
    // Probes font ids 0 to 255. Ids with no registered font add nothing.
    for (int id = 0; id < 256; ++id) families << QFontDatabase::applicationFontFamilies(id);
    return families;
}

class ServiceAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerLogger(false);
        registerDesignServices();
        BootLogger::instance().setStdoutWriterForTesting([this](const QByteArray& line) {
            // Strips the "[BOOT +Nms] " timing prefix, so lines compare by their text alone.
            boot << QString::fromUtf8(line).trimmed().remove(QRegularExpression("^\\[BOOT \\+\\d+ms\\] "));
            return true;
        });
        // The trailing slash matters because asset paths are appended directly to the root.
        ServiceAssets::assetRoot = root.path() + QLatin1Char('/');
        FontsLoader::manifestPath = root.filePath(QStringLiteral("FontManifest.json"));
        // Fonts left in the local fonts folder by an earlier test would otherwise be found as
        // local files.
        QDir(FontsDownloader::fontsFolder()).removeRecursively();
        forgetFonts();
    }
    static void forgetFonts() {
        QFontDatabase::removeAllApplicationFonts();
        // Removes every substitution, so one case's family mapping cannot satisfy the next case.
        for (const QString& family : QFont::substitutions()) QFont::removeSubstitutions(family);
    }
    void TearDown() override {
        ServiceAssets::assetRoot = QStringLiteral(":/");
        FontsLoader::manifestPath = QStringLiteral(":/assets/FontManifest.json");
        QDir(FontsDownloader::fontsFolder()).removeRecursively();
        forgetFonts();
        BootLogger::instance().resetForTesting();
        di.reset();
    }
    void asset(const QString& path, const QByteArray& bytes = "bytes") {
        writeFile(root.filePath(path), bytes);
    }
    void init(const BuildConfig& config) {
        di.get<ServiceZarvinBuildConfig>()->setBuildConfig(config);
        awaitTask(service()->init());
    }
    // Created lazily, so a test can reset service_ to get a fresh instance whose init runs again.
    // A second init on the same instance logs nothing.
    std::shared_ptr<ServiceAssets> service() {
        if (!service_) service_ = std::make_shared<ServiceAssets>();
        return service_;
    }

    QTemporaryDir root;
    RecordingCrashReporting crashReporting;
    QStringList boot;
    std::shared_ptr<ServiceAssets> service_;
};
}  // namespace

TEST_F(ServiceAssetsTest, AnAssetExistsByItsListedNameOrByItsPathOnceItLoaded) {
    asset(QStringLiteral("assets/build_assets.json"),
          R"({"logo": "assets/images/logo.png", "lost": "assets/images/lost.png"})");
    asset(QStringLiteral("assets/images/logo.png"));
    EXPECT_FALSE(service()->isAssetExists(QStringLiteral("logo")));  // before init
    init(configWithFamilies({}));

    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"logo", true},
                 {"assets/images/logo.png", true},
                 {"lost", false},
                 {"assets/images/lost.png", false},
                 {"assets/images/other.png", false},
                 {"other", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(service()->isAssetExists(QString::fromUtf8(c.name)), c.exists) << c.name;
    // The default of true means a false result proves lost.png was recorded as a failed load, not
    // merely left out.
    EXPECT_EQ(service()->loadedAssets().value(QStringLiteral("assets/images/lost.png"), true), false);
    EXPECT_TRUE(crashReporting.exceptions.isEmpty());
    // Only the first two and the last boot lines are checked, so other lines may appear in
    // between.
    EXPECT_EQ(boot.mid(0, 2),
              (QStringList{"ServiceAssets.init: load assets begin", "ServiceAssets.init: load assets done"}));
    EXPECT_EQ(boot.last(), "ServiceAssets.init: loadFonts done");

    boot.clear();
    awaitTask(service()->init());  // only once
    EXPECT_TRUE(boot.isEmpty());
}

TEST_F(ServiceAssetsTest, AMissingOrMalformedListIsReportedAndThePreloaderStillLoads) {
    // Four bad lists: no file, truncated JSON, an array, and an object with a non-string value.
    // Each gives exactly one crash report and no asset "a", yet the preloader is still loaded.
    for (const QByteArray& list : {QByteArray(), QByteArray("{\"a\": "), QByteArray("[\"assets/a.png\"]"),
                                   QByteArray(R"({"a": "assets/a.png", "b": 7})")}) {
        // Clears the previous iteration's files. Resetting service_ lets init run again.
        QDir(root.path()).removeRecursively();
        if (!list.isNull()) asset(QStringLiteral("assets/build_assets.json"), list);
        asset(QStringLiteral("assets/a.png"));
        asset(QStringLiteral("assets/images/loader.png"));
        crashReporting.exceptions.clear();
        service_.reset();
        init(configWithFamilies({}, {}, QStringLiteral("loader.png")));
        EXPECT_EQ(crashReporting.exceptions.size(), 1) << list.toStdString();
        EXPECT_FALSE(service()->isAssetExists(QStringLiteral("a"))) << list.toStdString();
        EXPECT_TRUE(service()->isAssetExists(QStringLiteral("assets/images/loader.png")))
            << list.toStdString();
    }
    // An empty list is no list, and no error.
    asset(QStringLiteral("assets/build_assets.json"), "");
    crashReporting.exceptions.clear();
    service_.reset();
    init(configWithFamilies({}));
    EXPECT_TRUE(crashReporting.exceptions.isEmpty());
}

// Only the part after the last "/" is kept and looked up under assets/images. For example,
// "folder/loader.png" loads assets/images/loader.png and not assets/loader.png. Empty, absent and
// trailing-slash values load nothing, and so do ".." and names with a backslash. A missing file is
// still recorded as false.
TEST_F(ServiceAssetsTest, ThePreloaderIsTheLastSegmentOfItsValueInsideTheImagesFolder) {
    asset(QStringLiteral("assets/build_assets.json"), "{}");
    asset(QStringLiteral("assets/images/loader.png"));
    asset(QStringLiteral("assets/loader.png"));
    const struct {
        const char* value;  // nullptr: absent
        QMap<QString, bool> loaded;
    } cases[] = {
        {"folder/loader.png", {{"assets/images/loader.png", true}}},
        {"https://cdn.example.ru/a/b/loader.png", {{"assets/images/loader.png", true}}},
        {"loader.png", {{"assets/images/loader.png", true}}},
        {"folder/missing.png", {{"assets/images/missing.png", false}}},
        {"folder/", {}},
        {"", {}},
        {nullptr, {}},
        {"folder/..", {}},
        {"folder/..\\loader.png", {}},
    };
    for (const auto& c : cases) {
        service_.reset();
        boot.clear();
        init(configWithFamilies({}, {}, c.value ? QString::fromUtf8(c.value) : QString()));
        EXPECT_EQ(service()->loadedAssets(), c.loaded) << (c.value ? c.value : "absent");
        // One "load preloader" boot line is written per preloader that was looked up, so the count
        // equals the size of the map.
        EXPECT_EQ(boot.filter("ServiceAssets.init: load preloader ").size(), c.loaded.size())
            << (c.value ? c.value : "absent");
    }
}

// Families are collected from the basic, modern and classic layers of the general config, each
// localization and each brand. They keep the order in which they are first seen, and repeats are
// dropped, giving A, B, C, D. An empty config gives none.
TEST_F(ServiceAssetsTest, FamiliesComeFromEveryVariantLayerOnceInOrder) {
    const Json body = Json::parse(R"({
      "general_config": {"config": {
        "design_config_basic": {"name": {"size": 1, "height": 1, "font_family": "A"}},
        "design_config_modern": {"medium": {"size": 1, "height": 1, "font_family": "B"}}}},
      "localizations": [{"config": {"design_config_classic": {"title": {"size": 1, "height": 1, "font_family": "C"}}},
                         "brands": [{"config": {"design_config_basic": {
                             "name": {"size": 1, "height": 1, "font_family": "A"},
                             "medium": {"size": 1, "height": 1, "font_family": "D"}}}}]}]})");
    EXPECT_EQ(FontsLoader::fontFamilies(BuildConfig::fromJson(body)), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(FontsLoader::fontFamilies(BuildConfig::fromJson(Json::object())).isEmpty());
}

// Font copies under configured names: DejaVu Sans, Serif and Mono tell apart which file was taken.
TEST_F(ServiceAssetsTest, EachFamilyIsRegisteredFromItsFirstAssetElseFromAMatchingLocalFile) {
    ASSERT_TRUE(QFile::exists(kSans) && QFile::exists(kSerif) && QFile::exists(kMono));
    const QString local = FontsDownloader::fontsFolder() + QLatin1Char('/');
    // `substitutes` maps a family to the family it should render with. A family absent from the
    // map must have no substitute. `registered` counts the application font families after
    // loading.
    const struct {
        const char* name;
        QStringList families;
        QList<std::pair<QString, QString>> assets, locals;  // file name, copy of
        QByteArray manifest;
        QMap<QString, QString> substitutes;  // family -> the registered file's family; others: none
        int registered;                      // font files registered
    } cases[] = {
        {"first asset of the family only",
         {"Pragmatica"},
         {{"Pragmatica-Regular.ttf", kSans}, {"Pragmatica-Bold.ttf", kSerif}},
         {},
         "[]",
         {{"Pragmatica", "DejaVu Serif"}},
         1},
        {"manifest family containing the name skips it",
         {"Inter", "Pragmatica"},
         {{"Inter.ttf", kSans}, {"Pragmatica.ttf", kMono}},
         {},
         R"([{"family": "Inter Display", "fonts": []}])",
         {{"Pragmatica", "DejaVu Sans Mono"}},
         1},
        {"local file named exactly after the family",
         {"Helsa"},
         {},
         {{"Helsa.ttf", kSerif}, {"Helsa.Bold.ttf", kSans}, {"HELSA.TTF", kMono}},
         "[]",
         {{"Helsa", "DejaVu Serif"}},
         1},
        {"local files of other names or extensions are ignored",
         {"Helsa"},
         {},
         {{"Helsa.Bold.ttf", kSans},
          {"HELSA.TTF", kMono},
          {"Helsa.woff", kSerif},
          {"Helsa Display.ttf", kSerif}},
         "[]",
         {},
         0},
        {"an otf local file",
         {"Helsa"},
         {},
         {{"Helsa.otf", kMono}},
         "[]",
         {{"Helsa", "DejaVu Sans Mono"}},
         1},
        {"an asset wins over a local file",
         {"Helsa"},
         {{"Helsa-Regular.ttf", kSans}},
         {{"Helsa.ttf", kSerif}},
         "[]",
         {{"Helsa", "DejaVu Sans"}},
         1},
        {"the family name is a prefix of the file name, not a word of it",
         {"Helsa Display", "Pragmatica"},
         {{"Helsa-Regular.ttf", kSans}, {"Pragmatica Condensed.ttf", kMono}},
         {},
         "[]",
         {{"Pragmatica", "DejaVu Sans Mono"}},
         1},
        {"a family whose own name is the file's needs no substitute",
         {"DejaVu Serif"},
         {{"DejaVu Serif.ttf", kSerif}},
         {},
         "[]",
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root.path()).removeRecursively();
        QDir(local).removeRecursively();
        forgetFonts();
        for (const auto& [name, source] : c.assets)
            asset(QStringLiteral("assets/fonts/") + name, readFile(source));
        for (const auto& [name, source] : c.locals) writeFile(local + name, readFile(source));
        writeFile(FontsLoader::manifestPath, c.manifest);

        awaitTask(FontsLoader::loadFonts(configWithFamilies(c.families)));

        for (const QString& family : c.families) {
            const QString expected = c.substitutes.value(family);
            // Compared in lower case, the form in which the toolkit returns substitutes.
            EXPECT_EQ(substitutes(family), expected.toLower().toStdString()) << family.toStdString();
            // What the configured family then renders with.
            if (!expected.isEmpty())
                EXPECT_EQ(QFontInfo(QFont(family)).family().toStdString(), expected.toStdString());
        }
        EXPECT_EQ(applicationFamilies().size(), c.registered)
            << applicationFamilies().join(", ").toStdString();
    }
}

TEST_F(ServiceAssetsTest, AFontFileThatCannotBeRegisteredEndsTheCallAndLaterFamiliesStayUnregistered) {
    asset(QStringLiteral("assets/fonts/Broken.ttf"), "not a font");
    asset(QStringLiteral("assets/fonts/Pragmatica.ttf"), readFile(kSans));
    writeFile(FontsLoader::manifestPath, "[]");
    EXPECT_ANY_THROW(awaitTask(FontsLoader::loadFonts(configWithFamilies({"Broken", "Pragmatica"}))));
    EXPECT_EQ(substitutes(QStringLiteral("Pragmatica")), "");
    EXPECT_TRUE(applicationFamilies().isEmpty());
}

// The application's own assets: the shipped Open Sans files serve both configured families.
TEST_F(ServiceAssetsTest, TheShippedFontsServeTheConfiguredFamilies) {
    // Uses the built-in resource paths, so the shipped build config, asset list and fonts are
    // read.
    ServiceAssets::assetRoot = QStringLiteral(":/");
    FontsLoader::manifestPath = QStringLiteral(":/assets/FontManifest.json");
    ASSERT_TRUE(awaitTask(di.get<ServiceZarvinBuildConfig>()->initFromFile()));
    awaitTask(service()->init());

    for (const char* name : {"build_config", "translate", "font_pragmatica", "font_helsa_display"}) {
        EXPECT_TRUE(service()->isAssetExists(QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(substitutes(QStringLiteral("Pragmatica")), "open sans");
    EXPECT_EQ(substitutes(QStringLiteral("Helsa Display")), "open sans");
    QFont bold(QStringLiteral("Pragmatica"));
    bold.setWeight(QFont::Bold);
    EXPECT_EQ(QFontInfo(bold).family().toStdString(), "Open Sans");
    EXPECT_EQ(QFontInfo(bold).weight(), QFont::Bold);
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Helsa Display"))).weight(), QFont::Normal);
}
