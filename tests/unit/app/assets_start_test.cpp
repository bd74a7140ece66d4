/*
 * Runs the full app start with the UI start replaced by a no-op. It then checks the boot log lines
 * and the locator's services: assets and fonts load once and in order, no crash report is
 * recorded, and the network image view uses the locator's image cache manager. The fixture sends
 * each BootLogger line into a list without its "[BOOT +Nms] " prefix. TearDown restores the
 * logger, the UI start hook and the locator so the next test starts clean.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QRegularExpression>

#include "app/app.h"
#include "app/app_ui.h"
#include "app/services/service_assets.h"
#include "app/services/service_dish_images.h"
#include "app/tools/boot_logger.h"
#include "await.h"
#include "configs/config_product.h"
#include "platform/image_cache.h"
#include "recording_crash_reporting.h"
#include "support/app/di.h"
#include "virtual_clock.h"

namespace {
class AssetsStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        BootLogger::instance().setStdoutWriterForTesting([this](const QByteArray& line) {
            // Removing the elapsed-time prefix lets lines be matched whatever the timing;
            // returning true tells the logger the write succeeded.
            lines << QString::fromUtf8(line).trimmed().remove(QRegularExpression("^\\[BOOT \\+\\d+ms\\] "));
            return true;
        });
        // Replacing startUi lets App::start run every boot step without bringing up the real UI.
        App::startUi = [] {};
    }
    void TearDown() override {
        BootLogger::instance().resetForTesting();
        App::startUi = AppUi::start;
        di.reset();
    }

    VirtualClock clock;
    RecordingCrashReporting crashReporting;
    QStringList lines;
};
}  // namespace

TEST_F(AssetsStartTest, TheStartLoadsTheAssetsAndFontsAndSetsTheImageCache) {
    awaitTask(App::start(std::make_shared<ConfigProduct>(DeploymentSettings{}), {}));
    // Each boot step logs STEP_OK with its name once; the joined log is printed on failure to show
    // what ran.
    EXPECT_EQ(lines.filter(QRegularExpression("^STEP_OK assets_init ")).size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^STEP_OK cache_manager ")).size(), 1);
    const QStringList expected = {
        "ServiceAssets.init: load assets begin", "ServiceAssets.init: load assets done",
        "ServiceAssets.init: loadFonts begin", "ServiceAssets.init: loadFonts done"};
    // filter keeps log order, so this checks both the four messages and that assets load before
    // fonts.
    EXPECT_EQ(lines.filter("ServiceAssets.init: "), expected);

    auto assets = di.get<ServiceAssets>();
    EXPECT_TRUE(assets->isAssetExists(QStringLiteral("font_pragmatica")));
    EXPECT_TRUE(assets->isAssetExists(QStringLiteral("assets/fonts/Helsa Display-Bold.ttf")));
    // A non-empty substitute list shows that font loading registered substitutions for the family
    // with QFont.
    EXPECT_FALSE(QFont::substitutes(QStringLiteral("Pragmatica")).isEmpty());
    EXPECT_TRUE(crashReporting.exceptions.isEmpty()) << crashReporting.exceptions.join('\n').toStdString();

    // The network image view and the dish images share the locator's cache manager.
    EXPECT_EQ(ImageCacheManager::defaultInstance(), di.get<ImageCacheManager>());
    // The test expects the dish image service to allow 10 fetches at a time.
    EXPECT_EQ(di.get<ServiceDishImages>()->concurrentFetches(), 10);
}
