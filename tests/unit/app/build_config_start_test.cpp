/*
 * Runs the full app start and checks how the build config service reads its JSON asset. A good
 * file gives a successful boot step, values and log lines from the file. Broken or missing files
 * leave the service without a configuration while the start still completes. startWithAsset writes
 * text into a temporary file and points the service's static assetPath at it before starting.
 * logLines reads the console logger's cached entries, each message joined to its error text. SetUp
 * and TearDown reset the service's static state, the boot logger, the UI hook and the locator.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/app.h"
#include "app/app_ui.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/tools/boot_logger.h"
#include "await.h"
#include "configs/config_product.h"
#include "recording_crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "virtual_clock.h"

namespace {
class BuildConfigStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        BootLogger::instance().setStdoutWriterForTesting([this](const QByteArray& line) {
            bootLines << QString::fromUtf8(line).trimmed().remove(
                QRegularExpression(QStringLiteral("^\\[BOOT \\+\\d+ms\\] ")));
            return true;
        });
        App::startUi = [] {};
        // Reset both before and after each test so no static state of the service carries over
        // between tests.
        ServiceZarvinBuildConfig::resetForTesting();
    }
    void TearDown() override {
        BootLogger::instance().resetForTesting();
        App::startUi = AppUi::start;
        ServiceZarvinBuildConfig::resetForTesting();
        di.reset();
    }
    // Builds a product config from default deployment settings and blocks until App::start ends.
    void start() { awaitTask(App::start(std::make_shared<ConfigProduct>(DeploymentSettings{}), {})); }
    // Starts with `text` as the asset file.
    void startWithAsset(const QByteArray& text) {
        QFile file(dir.filePath(QStringLiteral("build_config.json")));
        // Truncate replaces any text written by an earlier call in the same test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        // assetPath is static, so later starts keep reading this file until it is changed.
        ServiceZarvinBuildConfig::assetPath = file.fileName();
        start();
    }
    QStringList logLines() const {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            // An entry with an error gets " | " and the error text appended, which the failure
            // cases match after "Ошибка".
            lines << entry.entry.message +
                         (entry.entry.error ? QStringLiteral(" | ") + *entry.entry.error : QString());
        }
        return lines;
    }

    VirtualClock clock;
    RecordingCrashReporting crashReporting;
    // QTemporaryDir removes the directory and its files when the fixture is destroyed.
    QTemporaryDir dir;
    QStringList bootLines;
};
}  // namespace

TEST_F(BuildConfigStartTest, TheProductAssetLoadsAtStart) {
    start();
    EXPECT_EQ(bootLines.filter(QRegularExpression("^STEP_OK build_config_init ")).size(), 1)
        << bootLines.join('\n').toStdString();
    auto service = di.get<ServiceZarvinBuildConfig>();
    EXPECT_TRUE(service->loadedFromFile());
    EXPECT_EQ(service->getBuildConfig().getTranslate(QStringLiteral("orderSummaryTotal")),
              QStringLiteral("Итого"));
    const QStringList lines = logLines();
    for (const char* line :
         {"[ServiceZarvinBuildConfig.init] вызван", "[ServiceZarvinBuildConfig.init] релизный режим",
          "[ServiceZarvinBuildConfig.initFromFile] вызван",
          "[ServiceZarvinBuildConfig.initFromFile] завершен"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    }
    // The file text is logged exactly once, right after "текст файла[".
    EXPECT_EQ(lines.filter("[ServiceZarvinBuildConfig.initFromFile] текст файла[{").size(), 1);
}

TEST_F(BuildConfigStartTest, ABrokenAssetLeavesNoConfigurationAndTheStartGoesOn) {
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"notJson", R"({"general_config": )"},
        {"list", "[1, 2]"},
        {"titleNumber", R"({"general_config": {"title": 5}})"},
        {"secretOfTheWrongKind", R"({"general_config": {"intercom_android_api_key": 424242}})"},
        {"missingFile", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bootLines.clear();
        // Resetting the locator between cases gives each start a new service and a new console log
        // cache.
        di.reset();
        // With empty text, assetPath points at a file that is never created in the temporary
        // directory.
        if (c.text.isEmpty()) {
            ServiceZarvinBuildConfig::assetPath = dir.filePath(QStringLiteral("absent.json"));
            start();
        } else {
            startWithAsset(c.text);
        }
        EXPECT_EQ(bootLines.filter(QRegularExpression("^STEP_OK build_config_init ")).size(), 1);
        // The last boot line shows the start ran to its end despite the failed read.
        EXPECT_EQ(bootLines.last(), "App.start COMPLETE");
        auto service = di.get<ServiceZarvinBuildConfig>();
        EXPECT_FALSE(service->loadedFromFile());
        // With nothing loaded, getBuildConfig throws logic_error rather than returning defaults.
        EXPECT_THROW(service->getBuildConfig(), std::logic_error);
        const QStringList lines = logLines();
        EXPECT_EQ(lines.filter("[ServiceZarvinBuildConfig.initFromFile] Ошибка | ").size(), 1);
        // The numeric value under the key being checked must not show up in any log line, error
        // text included.
        EXPECT_TRUE(lines.filter("424242").isEmpty());
        EXPECT_TRUE(lines.filter("[ServiceZarvinBuildConfig.initFromFile] завершен").isEmpty());
    }
}

TEST_F(BuildConfigStartTest, TheFileTextIsLoggedWithItsSecretsMasked) {
    startWithAsset(
        R"({"general_config": {"intercom_ios_api_key": "s-ios", "intercom_android_api_key": "s-and",
        "config": {"click_house_password": "s-ch", "app_metrica_key": "s-am",
                   "maps": {"api_key": "s-maps", "yandex_web_api_key": "s-ya"}}}})");
    ASSERT_TRUE(di.get<ServiceZarvinBuildConfig>()->loadedFromFile());
    const QStringList text = logLines().filter("[ServiceZarvinBuildConfig.initFromFile] текст файла[");
    ASSERT_EQ(text.size(), 1);
    // Six secret fields in the text, each logged as "***".
    EXPECT_EQ(text[0].count("\"***\""), 6) << text[0].toStdString();
    // None of the six secret values appears in any log line.
    EXPECT_TRUE(logLines().filter("s-").filter(QRegularExpression("s-(ios|and|ch|am|maps|ya)")).isEmpty());

    // A text that does not parse cannot be masked: only its length is logged.
    di.reset();
    // This text is 18 bytes and does not parse, so the log shows "<не JSON, 18 байт>" and none of
    // the content.
    startWithAsset(R"({"api_key": "s-cut)");
    const QStringList lines = logLines();
    EXPECT_EQ(lines.filter("[ServiceZarvinBuildConfig.initFromFile] текст файла[<не JSON, 18 байт>]").size(),
              1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter("s-cut").isEmpty());
}

TEST_F(BuildConfigStartTest, LoadedFromFileHoldsTheLastReadOfTheFileWhoeverMadeIt) {
    start();
    auto service = di.get<ServiceZarvinBuildConfig>();
    ASSERT_TRUE(service->loadedFromFile());
    // Saved so the product asset can be read again after the failed read.
    const QString asset = ServiceZarvinBuildConfig::assetPath;

    ServiceZarvinBuildConfig::assetPath = dir.filePath(QStringLiteral("absent.json"));
    // initFromFile returns whether the read succeeded and overwrites loadedFromFile, even after a
    // good start.
    EXPECT_FALSE(awaitTask(service->initFromFile()));
    EXPECT_FALSE(service->loadedFromFile());

    ServiceZarvinBuildConfig::assetPath = asset;
    EXPECT_TRUE(awaitTask(service->initFromFile()));
    EXPECT_TRUE(service->loadedFromFile());
}
