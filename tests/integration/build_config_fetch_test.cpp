/*
 * Integration tests for fetching the build configuration and downloading its fonts, run against a
 * local fake HTTP peer. The fixture starts the peer with TLS, builds a product Config from
 * deployment settings that point at it, and registers the configuration, design, base-URL, debug
 * and storage services in the DI container. It also routes the logger into a Capture and Qt debug
 * output into toolLines. Each test scripts the peer's answers, calls fetchFromBackEnd, init,
 * FontsDownloader::download or ZarvinSdk::loadFile, then checks the requests the peer saw, the
 * exception thrown, the files in the fonts folder and the log lines. Static state of the service
 * and of FontsDownloader is shared across tests, so SetUp and TearDown reset it around each one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/libs/zarvin_core/services/service_zarvin_base_url.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/libs/zarvin_core/tools/app_builder_exception.h"
#include "app/libs/zarvin_core/tools/fonts_downloader.h"
#include "app/libs/zarvin_core/tools/zarvin_tools.h"
#include "await.h"
#include "configs/config_product.h"
#include "peers/fake_http_peer.h"
#include "support/app/app_support.h"
#include "support/app/di.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_storage.h"

namespace {

// The configuration path on the peer: the endpoint URL, then api/v01/config-app/, then the
// endpoint id "cfg-1". The first test shows the full debug URL built from these parts.
const QString kConfigPath = QStringLiteral("/api/v01/config-app/cfg-1/");

// Keeps each log entry as one line: the message, plus " | " and the error text when the entry has
// an error. This lets a test search a message and its cause together.
struct Capture : LogOutput {
    QStringList lines;
    void output(const OutputEntry& entry) override {
        lines << entry.entry.message +
                     (entry.entry.error ? QStringLiteral(" | ") + *entry.entry.error : QString());
    }
};

// Lines written to the debug output (the configuration tools' own log).
QStringList* debugLines = nullptr;
// Installed as the Qt message handler. It appends only while debugLines points at a test's list,
// so messages arriving before SetUp sets it or after TearDown clears it are dropped.
void collectDebug(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (debugLines) debugLines->append(message);
}

class BuildConfigFetchTest : public ::testing::Test {
protected:
    // The peer must start before the settings are filled, because the endpoint URL embeds its
    // port.
    void SetUp() override {
        ASSERT_TRUE(peer.startTls());
        di.reset();
        capture = std::make_shared<Capture>();
        // Sends the logger's output to capture, so linesWith can search what the services log.
        registerLogger(false, 100000, 500, 0.2, {capture});
        DeploymentSettings settings;
        // Given as http: the service upgrades it before the key is sent.
        settings.configEndpointUrl = QStringLiteral("http://127.0.0.1:%1/").arg(peer.port());
        settings.configEndpointId = QStringLiteral("cfg-1");
        settings.configEndpointKey = QStringLiteral("key-8c1f");
        settings.devBackendUrl = QStringLiteral("https://dev.back.example/");
        // Config is registered eagerly. The services are registered lazily, so each is built on
        // its first get, after this Config exists.
        di.registerSingleton<Config>(std::make_shared<ConfigProduct>(settings));
        di.registerLazySingleton<ServiceZarvinBuildConfig>(
            [] { return std::make_shared<ServiceZarvinBuildConfig>(); });
        di.registerLazySingleton<ServiceZarvinDesign>([] { return std::make_shared<ServiceZarvinDesign>(); });
        di.registerLazySingleton<ServiceZarvinBaseUrl>(
            [] { return std::make_shared<ServiceZarvinBaseUrl>(); });
        // The design rebuild reads the debug panel's use-default flag from the preferences.
        di.registerLazySingleton<ServiceZarvinDebug>([] { return std::make_shared<ServiceZarvinDebug>(); });
        di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
        awaitTask(AppSupport::init());
        // Called here and in TearDown because tests change the service's static settings, such as
        // useDebugUrl and the debug URL.
        ServiceZarvinBuildConfig::resetForTesting();
        // Emptying the fonts folder lets fontSaved and the empty-folder checks see only files this
        // test wrote.
        QDir(FontsDownloader::fontsFolder()).removeRecursively();
        debugLines = &toolLines;
        // The pointer is set before the handler is installed, and the previous handler is kept so
        // TearDown can put it back.
        previousHandler = qInstallMessageHandler(collectDebug);
    }
    void TearDown() override {
        // The handler is restored before debugLines is cleared, so nothing is written to toolLines
        // once the test is done.
        qInstallMessageHandler(previousHandler);
        debugLines = nullptr;
        ServiceZarvinBuildConfig::resetForTesting();
        // One test lowers the limit to 1000 bytes, so it is put back to 32 MiB here.
        FontsDownloader::maxFontBytes = 32 * 1024 * 1024;
        di.reset();
    }

    // Looked up on each call; as a lazy singleton it is the same instance within one test, until
    // TearDown resets the container.
    std::shared_ptr<ServiceZarvinBuildConfig> service() { return di.get<ServiceZarvinBuildConfig>(); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(peer.port()); }
    // A case-sensitive substring filter over the captured logger lines only; Qt debug output is
    // searched through toolLines.
    QStringList linesWith(const QString& text) const { return capture->lines.filter(text); }
    // Checks by file name alone inside the fonts folder, which is where downloaded fonts are saved
    // without their folder parts.
    static bool fontSaved(const QString& name) {
        return QFile::exists(FontsDownloader::fontsFolder() + "/" + name);
    }

    // Started with TLS in SetUp. It serves both the configuration and the fonts.
    FakeHttpPeer peer;
    std::shared_ptr<Capture> capture;
    QStringList toolLines;
    QtMessageHandler previousHandler = nullptr;
};

// Secret-looking values at several depths: directly in general_config, in its nested config and
// maps, and in a brand's config under localizations. The masking test can then check each one
// separately.
Json answerWithSecrets() {
    return Json::parse(R"({
      "general_config": {"title": "Из сети", "intercom_ios_api_key": "ios-secret-1",
                         "config": {"maps": {"api_key": "maps-secret-2", "yandex_web_api_key": "ya-secret-3"},
                                    "app_metrica_key": "metrica-secret-4", "click_house_password": "ch-secret-5"}},
      "localizations": [{"name": "RU", "brands": [{"name": "b", "config": {"intercom_android_api_key": "and-secret-6"}}]}]
    })");
}

}  // namespace

// The debug URL still says http, yet the peer only speaks TLS. The fetch succeeding, with the key
// in the Authorization header, shows the scheme was upgraded before the request.
TEST_F(BuildConfigFetchTest, FetchSendsTheApiKeyOverHttpsAndMasksTheAnswerInTheLog) {
    peer.answer("GET", kConfigPath, ScriptedAnswer::json(200, answerWithSecrets()));
    EXPECT_EQ(ServiceZarvinBuildConfig::debugUrl(),
              QStringLiteral("http://127.0.0.1:%1/api/v01/config-app/cfg-1/").arg(peer.port()));
    const BuildConfig config = awaitTask(service()->fetchFromBackEnd(ServiceZarvinBuildConfig::debugSecret(),
                                                                     ServiceZarvinBuildConfig::debugUrl()));
    EXPECT_EQ(config.generalConfig.title, "Из сети");
    const auto requests = peer.requestsTo("GET", kConfigPath);
    ASSERT_EQ(requests.size(), 1);
    // The header is "Api-Key " followed by configEndpointKey from the settings.
    EXPECT_EQ(requests[0].header("Authorization"), "Api-Key key-8c1f");
    // Fetching does not apply.
    EXPECT_THROW(service()->getBuildConfig(), std::logic_error);

    // The answer is logged once, with secret fields replaced by "***".
    const QStringList answerLines = linesWith("[ServiceZarvinBuildConfig.fetchFromBackEnd] ответ[");
    ASSERT_EQ(answerLines.size(), 1);
    EXPECT_TRUE(answerLines[0].contains(R"("intercom_ios_api_key":"***")")) << answerLines[0].toStdString();
    // Both log streams are checked for every planted value, including the endpoint key itself.
    const QString all = capture->lines.join('\n') + toolLines.join('\n');
    for (const char* secret : {"ios-secret-1", "maps-secret-2", "ya-secret-3", "metrica-secret-4",
                               "ch-secret-5", "and-secret-6", "key-8c1f"}) {
        EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
    }
}

// Every case must throw, and neither the exception text nor the logger may carry the values
// planted in the bodies.
TEST_F(BuildConfigFetchTest, AnswersThatAreNotAConfigurationFailTheFetch) {
    const struct {
        const char* name;
        ScriptedAnswer answer;
    } cases[] = {
        {"notFound", ScriptedAnswer::json(404, Json{{"detail", "no"}})},
        {"serverError", ScriptedAnswer::json(500, answerWithSecrets())},  // an error body is never applied
        {"noContent", ScriptedAnswer::text(204, "")},
        {"list", ScriptedAnswer::json(200, Json::array({1, 2}))},
        {"wrongKind", ScriptedAnswer::json(200, Json::parse(R"({"general_config": {"title": 5}})"))},
        {"secretOfTheWrongKind",
         ScriptedAnswer::json(200, Json::parse(R"({"general_config": {"intercom_ios_api_key": 98765}})"))},
        {"notJson", ScriptedAnswer::text(200, R"({"api_key": "cut-secret-7", )")},
    };
    // The notJson body is 28 bytes long, which is the length the check after the loop expects in
    // its log line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the log check below covers only this case's fetch.
        capture->lines.clear();
        // answerOnce lets the next case script its own answer for the same path.
        peer.answerOnce("GET", kConfigPath, c.answer);
        try {
            awaitTask(service()->fetchFromBackEnd(QStringLiteral("Api-Key k"),
                                                  ServiceZarvinBuildConfig::debugUrl()));
            // ADD_FAILURE is non-fatal, so the remaining cases still run after a fetch that
            // wrongly succeeds.
            ADD_FAILURE() << "the fetch succeeded";
        } catch (const std::exception& error) {
            EXPECT_FALSE(QString::fromUtf8(error.what()).contains("cut-secret-7"));
            EXPECT_FALSE(QString::fromUtf8(error.what()).contains("98765"));
        }
        // Only the logger lines are searched here; toolLines is not cleared per case.
        const QString all = capture->lines.join('\n');
        EXPECT_FALSE(all.contains("cut-secret-7"));
        EXPECT_FALSE(all.contains("98765"));
    }
    // The last case: a text that does not parse is logged by its length only.
    EXPECT_EQ(linesWith("[ServiceZarvinBuildConfig.fetchFromBackEnd] ответ[<не JSON, 28 байт>]").size(), 1)
        << capture->lines.join('\n').toStdString();
}

// A redirect within the same origin is followed with the key. A redirect to another origin fails,
// and that origin receives nothing.
TEST_F(BuildConfigFetchTest, TheKeyTravelsOnlyOverHttpsAndOnlyToTheSameOrigin) {
    // A second peer on its own port, started without TLS, so it is a different origin.
    FakeHttpPeer other;
    ASSERT_TRUE(other.start());
    other.answer("GET", "/steal", ScriptedAnswer::json(200, Json::object()));
    peer.answer("GET", "/moved", ScriptedAnswer::json(200, Json{{"general_config", {{"title", "moved"}}}}));
    // Only the first configuration request is redirected; /moved keeps answering for the later
    // calls in this test.
    peer.answerOnce("GET", kConfigPath, ScriptedAnswer::text(302, "").withHeader("Location", "/moved"));
    const QString url = ServiceZarvinBuildConfig::debugUrl();
    EXPECT_EQ(awaitTask(service()->fetchFromBackEnd("Api-Key k", url)).generalConfig.title, "moved");
    ASSERT_EQ(peer.requestsTo("GET", "/moved").size(), 1);
    EXPECT_EQ(peer.requestsTo("GET", "/moved")[0].header("Authorization"), "Api-Key k");

    peer.answerOnce(
        "GET", kConfigPath,
        ScriptedAnswer::text(302, "").withHeader("Location", (other.baseUrl() + "/steal").toUtf8()));
    // The Location points at the other peer, so following it would send the key elsewhere.
    EXPECT_ANY_THROW(awaitTask(service()->fetchFromBackEnd("Api-Key k", url)));
    EXPECT_TRUE(other.requests().isEmpty());

    // The scheme is upgraded in any letter case; anything that is not https afterwards is refused.
    EXPECT_NO_THROW(awaitTask(service()->fetchFromBackEnd(
        "Api-Key k", "HtTp://127.0.0.1:" + QString::number(peer.port()) + "/moved")));
    // An ftp scheme, a file scheme, an address without a scheme and an empty string. Each must
    // throw invalid_argument without contacting other, as the check after the loop confirms.
    for (const QString& refused :
         {other.baseUrl().replace("http://", "ftp://") + "/steal", QStringLiteral("file:///etc/passwd"),
          QStringLiteral("127.0.0.1/steal"), QString()}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_THROW(awaitTask(service()->fetchFromBackEnd("Api-Key k", refused)), std::invalid_argument);
    }
    EXPECT_TRUE(other.requests().isEmpty());
}

// With useDebugUrl set, init fetches from the peer. A 503 makes it apply debugConfig and log the
// fallback once.
TEST_F(BuildConfigFetchTest, AnUnreadableEndpointFallsBackToTheDebugConfiguration) {
    ServiceZarvinBuildConfig::useDebugUrl = true;
    peer.answer("GET", kConfigPath, ScriptedAnswer::json(503, Json::object()));
    awaitTask(service()->init());
    const BuildConfig& config = service()->getBuildConfig();
    // The dump shows what the fallback holds: empty general fields, code_type "qr", the server_url
    // taken from devBackendUrl in the settings, and one brand named "alpha".
    EXPECT_EQ(config, ServiceZarvinBuildConfig::debugConfig());
    EXPECT_EQ(
        config.toJson().dump(),
        R"({"general_config":{"title":"","slug":"","icon":"","icon_background_color":"","appstore_app_id":"",)"
        R"("google_play_app_id":"","app_gallery_app_id":"","intercom_app_id":"","intercom_ios_api_key":"",)"
        R"("intercom_android_api_key":"","deep_link_schema":"zarvin://","vendor_version":"",)"
        R"("miniapp_auth_url":"","config":{"code_type":"qr"}},"localizations":[{"name":"",)"
        R"("server_url":"https://dev.back.example/","config":{},"associated_domains":[],)"
        R"("brands":[{"name":"alpha","company_name":"","slug":"","config":{}}]}],"texts_model":{}})");
    EXPECT_EQ(
        linesWith("[ServiceZarvinBuildConfig.initDev] Ошибка загрузки, подстановка тестового конфига (in ")
            .size(),
        1);
    EXPECT_FALSE(service()->loadedFromFile());

    // Unreachable: the same fallback.
    ServiceZarvinBuildConfig::setDebugUrl(
        QStringLiteral("https://127.0.0.1:%1/x/").arg(FakeHttpPeer::closedPort()));
    // Cleared so the count of 1 below refers to the second init only.
    capture->lines.clear();
    awaitTask(service()->init());
    EXPECT_EQ(service()->getBuildConfig(), ServiceZarvinBuildConfig::debugConfig());
    EXPECT_EQ(linesWith("подстановка тестового конфига").size(), 1);
}

// A successful init applies the answer and downloads each font it names once. Duplicates and the
// bare family name are not fetched again.
TEST_F(BuildConfigFetchTest, TheEndpointRoadAppliesTheAnswerAndSavesEachFontOnce) {
    ServiceZarvinBuildConfig::useDebugUrl = true;
    // The endpoint's shape: top-level brands, each with its config and its localizations.
    peer.answer("GET", kConfigPath, ScriptedAnswer::json(200, Json::parse(R"({
      "general_config": {"title": "С шрифтами", "config": {
        "design_config_basic": {"small": {"font_family": "fonts/Pragmatica.ttf"}, "name": {"font_family": "Pragmatica"}},
        "design_config_classic": {"name": {"font_family": "/assets/fonts/Helsa Display.otf"}}}},
      "brands": [
        {"config": {"design_config_modern": {"big": {"font_family": "fonts/Pragmatica.ttf"}}},
         "localizations": [{"name": "without config"},
                           {"config": {"design_config_basic": {"x": {"font_family": "fonts/Localized.ttf"}}}}]},
        {"config": {"design_config_classic": {"x": {"font_family": "fonts/Brand Two.otf"}}}, "localizations": []}]
    })")));
    // The length 7 keeps the zero bytes in the body; without it the literal would end at the first
    // NUL.
    peer.answer("GET", "/fonts/Pragmatica.ttf",
                ScriptedAnswer::text(200, QByteArray("\0\1\0\0ttf", 7), "font/ttf"));
    // The blank in the font name arrives percent-encoded as %20 in the request path.
    peer.answer("GET", "/assets/fonts/Helsa%20Display.otf",
                ScriptedAnswer::text(200, "OTTO-font", "font/otf"));
    peer.answer("GET", "/fonts/Localized.ttf", ScriptedAnswer::text(200, "localized", "font/ttf"));
    peer.answer("GET", "/fonts/Brand%20Two.otf", ScriptedAnswer::text(200, "brand-two", "font/otf"));

    awaitTask(service()->init());
    EXPECT_EQ(service()->getBuildConfig().generalConfig.title, "С шрифтами");
    EXPECT_TRUE(linesWith("Ошибка").isEmpty()) << capture->lines.join('\n').toStdString();
    EXPECT_EQ(peer.requestsTo("GET", "/fonts/Pragmatica.ttf").size(), 1);
    // The key is for the configuration only.
    EXPECT_FALSE(peer.requestsTo("GET", "/fonts/Pragmatica.ttf")[0].hasHeader("Authorization"));
    QFile saved(FontsDownloader::fontsFolder() + "/Pragmatica.ttf");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\0\1\0\0ttf", 7));
    for (const char* file : {"Helsa Display.otf", "Localized.ttf", "Brand Two.otf"}) {
        EXPECT_TRUE(fontSaved(QString::fromUtf8(file))) << file;
    }
    EXPECT_EQ(linesWith("[ServiceZarvinBuildConfig._initFromBackEnd] завершен").size(), 1);

    EXPECT_TRUE(
        toolLines.contains("[ZARVIN SDK] FontsLoader. Founded fonts [fonts/Pragmatica.ttf, Pragmatica, "
                           "/assets/fonts/Helsa Display.otf, fonts/Localized.ttf, fonts/Brand Two.otf]"))
        << toolLines.join('\n').toStdString();
    EXPECT_EQ(toolLines.filter("[ZARVIN SDK] Trying load font ").size(), 4);
    EXPECT_TRUE(toolLines.contains(
        QStringLiteral("[ZARVIN SDK] loading file from url: [https://%1/assets/fonts/Helsa%20Display.otf]")
            .arg(host())));
    EXPECT_TRUE(toolLines.contains(
        QStringLiteral("[ZARVIN SDK] loaded response[https://%1/fonts/Pragmatica.ttf] length 7")
            .arg(host())));
    EXPECT_TRUE(toolLines.contains("[ZARVIN SDK] Saving font fonts/Pragmatica.ttf to assets"));
}

// A font given as a full https address is fetched from that address as is, with the blank
// percent-encoded.
TEST_F(BuildConfigFetchTest, AnHttpsFontAddressWithABlankIsFetched) {
    peer.answer("GET", "/cdn/Helsa%20Display.otf", ScriptedAnswer::text(200, "OTTO-font", "font/otf"));
    HttpResponse response;
    response.data =
        Json{{"general_config",
              {{"config",
                {{"design_config_basic",
                  {{"s", {{"font_family", (peer.baseUrl() + "/cdn/Helsa Display.otf").toStdString()}}}}}}}}},
             {"brands", Json::array()}};
    awaitTask(FontsDownloader::download(host(), response));
    EXPECT_EQ(peer.requestsTo("GET", "/cdn/Helsa%20Display.otf").size(), 1);
    EXPECT_TRUE(fontSaved("Helsa Display.otf"));
}

// The answer's shape is read before any font is fetched. A wrong shape throws JsonReadError, and
// nothing is requested or saved.
TEST_F(BuildConfigFetchTest, AnAnswerOfAnotherShapeFailsTheDownloadBeforeAnyFont) {
    peer.answer("GET", "/fonts/a.ttf", ScriptedAnswer::text(200, "font"));
    // A valid general_config naming a font, so each case fails only because of the part after it.
    const char* general =
        R"("general_config": {"config": {"design_config_basic": {"s": {"font_family": "fonts/a.ttf"}}}})";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"noGeneralConfig", R"({"brands": []})"},
        {"noBrands", std::string("{") + general + "}"},
        // The shape of the stored document is not the endpoint's.
        {"brandsUnderLocalizations",
         std::string("{") + general + R"(, "localizations": [{"brands": [{"config": {}}]}]})"},
        {"brandsNotAList", std::string("{") + general + R"(, "brands": {}})"},
        {"brandWithoutConfig", std::string("{") + general + R"(, "brands": [{"localizations": []}]})"},
        {"brandWithoutLocalizations", std::string("{") + general + R"(, "brands": [{"config": {}}]})"},
        {"localizationNotAnObject",
         std::string("{") + general + R"(, "brands": [{"config": {}, "localizations": [5]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse response;
        response.data = Json::parse(c.body);
        // The exception type is JsonReadError in every case, not AppBuilderException.
        EXPECT_THROW(awaitTask(FontsDownloader::download(host(), response)), JsonReadError);
    }
    EXPECT_TRUE(peer.requestsTo("GET", "/fonts/a.ttf").isEmpty());
    EXPECT_TRUE(QDir(FontsDownloader::fontsFolder()).entryList(QDir::Files).isEmpty());
}

// Each font that cannot be fetched or saved fails the whole download with an AppBuilderException.
// Its message names the font, its text names the cause, and no file is left behind.
TEST_F(BuildConfigFetchTest, FontsThatCannotBeFetchedOrSavedSafelyFailTheDownload) {
    FakeHttpPeer plain;
    ASSERT_TRUE(plain.start());
    // A plain http peer; the https-only rule means it should never be contacted.
    plain.answer("GET", "/fonts/a.ttf", ScriptedAnswer::text(200, "font"));
    // The big.ttf body below is 1001 bytes, one over this limit, so its cause text contains
    // "1000".
    FontsDownloader::maxFontBytes = 1000;
    peer.answer("GET", "/fonts/missing.ttf", ScriptedAnswer::json(404, Json::object()));
    peer.answer("GET", "/fonts/error.ttf", ScriptedAnswer::text(500, "font-like body"));
    peer.answer("GET", "/fonts/empty.ttf", ScriptedAnswer::text(204, ""));
    peer.answer("GET", "/fonts/big.ttf", ScriptedAnswer::text(200, QByteArray(1001, 'x')));
    peer.answer(
        "GET", "/fonts/redirect.ttf",
        ScriptedAnswer::text(302, "").withHeader("Location", (plain.baseUrl() + "/fonts/a.ttf").toUtf8()));
    const QString https = peer.baseUrl();
    // Each refusal says what it refused.
    const struct {
        QString name;
        QString cause;
    } cases[] = {
        {"fonts/font.woff2", R"(not a plain .ttf or .otf file name: "font.woff2")"},
        {"fonts/a..ttf", R"(not a plain .ttf or .otf file name: "a..ttf")"},
        {"fonts/C:a.ttf", R"(not a plain .ttf or .otf file name: "C:a.ttf")"},
        {"fonts/a\\..\\b.ttf", R"(not a plain .ttf or .otf file name: "a\..\b.ttf")"},
        {"fonts/.ttf/", R"(not a plain .ttf or .otf file name: "")"},
        {plain.baseUrl() + "/fonts/a.ttf",
         "fonts are fetched over https only; refused: " + plain.baseUrl() + "/fonts/a.ttf"},
        // The client's own refusals; the message names the font.
        {"fonts/../a.ttf", R"(A path segment cannot be "." or "..")"},
        {"fonts/missing.ttf", https + "/fonts/missing.ttf - 404"},
        {"fonts/error.ttf", https + "/fonts/error.ttf - 500"},
        {"fonts/empty.ttf", "the font file is empty: " + https + "/fonts/empty.ttf"},
        {"fonts/big.ttf", "1000"},
        {"fonts/redirect.ttf", "A redirect to another origin was refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        HttpResponse response;
        response.data =
            Json{{"general_config",
                  {{"config", {{"design_config_basic", {{"s", {{"font_family", c.name.toStdString()}}}}}}}}},
                 {"brands", Json::array()}};
        try {
            awaitTask(FontsDownloader::download(host(), response));
            ADD_FAILURE() << "the download succeeded";
        } catch (const AppBuilderException& error) {
            // The message has a fixed form with the font name as given; the detail is in text().
            EXPECT_EQ(error.message(), "Failed load font: [" + c.name + "]");
            EXPECT_TRUE(error.text().contains(c.cause)) << error.text().toStdString();
        }
        // A refused or failed font leaves no partial file.
        EXPECT_TRUE(QDir(FontsDownloader::fontsFolder()).entryList(QDir::Files).isEmpty());
    }
    // Neither the direct http address nor the redirect to it reached the plain peer.
    EXPECT_TRUE(plain.requests().isEmpty());
    // "fonts/../a.ttf" was refused without being turned into a request for /a.ttf.
    EXPECT_TRUE(peer.requestsTo("GET", "/a.ttf").isEmpty());
    // An empty host leaves no address for a relative font.
    HttpResponse relative;
    // With an empty host, a relative name like "f/a.ttf" has no base address, so the download
    // throws.
    relative.data = Json::parse(
        R"({"general_config": {"config": {"design_config_basic": {"s": {"font_family": "f/a.ttf"}}}},
            "brands": []})");
    try {
        awaitTask(FontsDownloader::download(QString(), relative));
        ADD_FAILURE() << "the download succeeded";
    } catch (const AppBuilderException& error) {
        EXPECT_TRUE(error.text().contains("no configuration host for the relative font name f/a.ttf"))
            << error.text().toStdString();
    }
}

// init fetches a configuration whose font answers 404. The configuration is replaced by
// debugConfig, and the fallback line carries the font failure.
TEST_F(BuildConfigFetchTest, AFailingFontDownloadReplacesTheFetchedConfigurationWithTheFallback) {
    ServiceZarvinBuildConfig::useDebugUrl = true;
    peer.answer("GET", kConfigPath, ScriptedAnswer::json(200, Json::parse(R"({"general_config": {"title": "t",
        "config": {"design_config_basic": {"s": {"font_family": "fonts/missing.ttf"}}}}, "brands": []})")));
    awaitTask(service()->init());
    EXPECT_EQ(service()->getBuildConfig(), ServiceZarvinBuildConfig::debugConfig());
    QStringList fallback = linesWith("подстановка тестового конфига");
    ASSERT_EQ(fallback.size(), 1);
    EXPECT_TRUE(fallback[0].contains("Failed load font: [fonts/missing.ttf]")) << fallback[0].toStdString();
    // The fonts step was reached once, so the fallback came from the download and not from the
    // fetch.
    EXPECT_EQ(linesWith("[ServiceZarvinBuildConfig._initFromBackEnd] Загрузка шрифтов").size(), 1);

    // An answer without a "brands" list is applied, then replaced by the fallback.
    capture->lines.clear();
    // This answer has no "brands" list. The fonts step starts, its shape check fails, and the
    // fallback line names "brands".
    peer.answer("GET", kConfigPath,
                ScriptedAnswer::json(200, Json::parse(R"({"general_config": {"title": "no brands"}})")));
    awaitTask(service()->init());
    EXPECT_EQ(service()->getBuildConfig(), ServiceZarvinBuildConfig::debugConfig());
    EXPECT_EQ(linesWith("[ServiceZarvinBuildConfig._initFromBackEnd] Загрузка шрифтов").size(), 1);
    fallback = linesWith("подстановка тестового конфига");
    ASSERT_EQ(fallback.size(), 1);
    EXPECT_TRUE(fallback[0].contains("brands")) << fallback[0].toStdString();
}

// loadFile reports a status failure with the address and status in causeText. It returns a 200
// body unchanged, and reports a failed connection through causeError.
TEST(ZarvinToolsLoadFile, A404IsAnAppBuilderExceptionNamingTheAddressAndStatus) {
    FakeHttpPeer plain;
    ASSERT_TRUE(plain.start());
    plain.answer("GET", "/files/x.bin", ScriptedAnswer::json(404, Json::object()));
    plain.answer("GET", "/files/ok.txt", ScriptedAnswer::text(200, QByteArray(120, 'a')));
    const QString address = plain.baseUrl() + "/files/x.bin";
    try {
        awaitTask(ZarvinSdk::loadFile(plain.baseUrl(), "/files/x.bin"));
        ADD_FAILURE() << "loaded";
    } catch (const AppBuilderException& error) {
        EXPECT_EQ(error.message(), "CAN NOT LOAD FILE WITH URL[" + address + "]. PLEASE CHECK URL GETTING");
        // The cause is the full address, " - ", then the status code and its reason phrase.
        EXPECT_EQ(error.causeText(), address + " - 404 Not Found");
        EXPECT_TRUE(error.text().contains(address + " - 404 Not Found"));
    }
    EXPECT_EQ(awaitTask(ZarvinSdk::loadFile(plain.baseUrl(), "/files/ok.txt")), QByteArray(120, 'a'));
    try {
        // Nothing listens on closedPort, so there is no status. The cause is an error object
        // instead, and the message starts with the requested address.
        awaitTask(
            ZarvinSdk::loadFile(QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpPeer::closedPort()), "/a"));
        ADD_FAILURE() << "loaded";
    } catch (const AppBuilderException& error) {
        EXPECT_TRUE(error.message().startsWith("CAN NOT LOAD FILE WITH URL[http://127.0.0.1:"));
        EXPECT_TRUE(error.causeError());
    }
}
