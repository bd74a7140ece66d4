/*
 * Tests the debug panel's view models against the ServiceZarvinDebug and design services held in
 * di. It covers the debug overlay's colours per design variant and its enabled flag, the deferred
 * use of the stored log-file setting, the preset and theme chips, and the panel's switches for
 * default config, slow requests and saved logs. Each switch is checked through the service or the
 * static CompactLogInterceptor fields it writes, and through a fresh ScreenDebugModel reading what
 * was stored.
 */
#include <QCoreApplication>

#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/models/events.h"
#include "await.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/logger_setup.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/tools/tools_event_bus.h"
#include "view_model_fixture.h"
#include "views/debug/screen_debug_model.h"
#include "views/debug/zarvin_debug_overlay_model.h"

namespace {
class DebugPanel : public ViewModelTest {
protected:
    void TearDown() override {
        // Let a started log switch replay its lines (10 ms apart) to the end.
        spinUntil([] { return false; }, 300);
        // These statics outlive the test, so they are reset here to keep a slow-down from reaching
        // later tests.
        CompactLogInterceptor::slowRequestDelayMs = 0;
        CompactLogInterceptor::slowRequestUrlPart.clear();
        ViewModelTest::TearDown();
    }
    std::shared_ptr<ServiceZarvinDebug> debug() const { return di.get<ServiceZarvinDebug>(); }

    // Collects the labels of the chips whose map has selected set, in chip order; more than one
    // selected chip shows up as several labels.
    static QStringList selected(const QVariantList& chips) {
        QStringList labels;
        for (const auto& chip : chips) {
            if (chip.toMap()["selected"].toBool()) labels << chip.toMap()["label"].toString();
        }
        return labels;
    }
};
}  // namespace

TEST_F(DebugPanel, OverlayColoursByVariantAndTheEnabledFlag) {
    struct Case {
        const char* variant;
        QColor icon;
        QColor background;
    } cases[] = {{"basic", QColor(0, 0, 0), QColor(0, 0, 0, 31)},
                 {"classic", QColor(255, 255, 255), QColor(255, 255, 255, 31)},
                 {"modern", QColor(255, 255, 255), QColor(255, 255, 255, 31)}};
    ZarvinDebugOverlayModel model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        setDesign(c.variant);  // the model takes the overlay anew on the design event
        EXPECT_EQ(model.iconColor(), c.icon);
        EXPECT_EQ(model.iconBackgroundColor(), c.background);
        // Size and opacity are the same for every variant.
        EXPECT_EQ(model.iconSize(), 32);
        EXPECT_DOUBLE_EQ(model.iconOpacity(), 0.6);
    }
    // The stored flag counts only once the installation-source lock is released.
    debug()->setDebugEnabled(true);
    EXPECT_FALSE(debug()->overlay().isEnabled);
    debug()->setUseInstallationSource();
    EXPECT_TRUE(debug()->overlay().isEnabled);
    debug()->setDebugEnabled(false);
    EXPECT_FALSE(debug()->overlay().isEnabled);
}

TEST_F(DebugPanel, TheStoredLogFileSettingIsAppliedAfterAnOverlayWasBuilt) {
    registerLogger(false);
    di.get<ToolsStorage>()->putBool(ServiceZarvinDebug::keyCachedLogsInFile, true);
    // Building the overlay twice must still leave the file output unregistered until events are
    // processed.
    debug()->overlay();
    debug()->overlay();
    EXPECT_FALSE(di.isRegistered<LimitedFileOutput>());  // not before the frame has ended
    // Once the event queue is processed, LimitedFileOutput is registered from the stored true
    // flag.
    QCoreApplication::processEvents();
    EXPECT_TRUE(di.isRegistered<LimitedFileOutput>());
}

TEST_F(DebugPanel, ChipsMarkTheOverrideInForceAndDefaultClearsIt) {
    int events = 0;
    auto subscription =
        di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>([&](const EventDesignUpdate&) { ++events; });
    ScreenDebugModel panel;
    // With no override stored, the Default chip is the selected one in both lists.
    EXPECT_EQ(selected(panel.presetChips()), QStringList{"Default"});
    EXPECT_EQ(selected(panel.themeChips()), QStringList{"Default"});
    EXPECT_EQ(panel.currentPresetText(), "Current preset: basic");

    // Chip index 2 is classic in the preset list and dark in the theme list; index 0 is Default in
    // both.
    panel.tapPreset(2);
    EXPECT_EQ(selected(panel.presetChips()), QStringList{"classic"});
    EXPECT_EQ(panel.currentPresetText(), "Current preset: classic");
    panel.tapTheme(2);
    EXPECT_EQ(selected(panel.themeChips()), QStringList{"dark"});
    EXPECT_EQ(panel.currentThemeText(), "Current theme: dark");
    panel.tapPreset(0);
    panel.tapTheme(0);
    EXPECT_EQ(selected(panel.presetChips()), QStringList{"Default"});
    EXPECT_EQ(selected(panel.themeChips()), QStringList{"Default"});
    EXPECT_FALSE(di.get<ServiceZarvinDesign>()->presetOverride().has_value());
    // Each of the four taps publishes one EventDesignUpdate.
    EXPECT_EQ(events, 4);
    // Unsubscribing before events goes out of scope keeps the handler from writing to a dead
    // local.
    subscription->unsubscribe();
}

TEST_F(DebugPanel, SwitchesStoreTheirSettings) {
    int events = 0;
    auto subscription =
        di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>([&](const EventDesignUpdate&) { ++events; });
    ScreenDebugModel panel;
    EXPECT_TRUE(panel.showEndpoint());
    panel.setUseDefaultConfig(true);
    EXPECT_TRUE(debug()->isUseDefaultConfig());
    // Using the default config hides both the endpoint row and the built-in button.
    EXPECT_FALSE(panel.showEndpoint());
    EXPECT_FALSE(panel.showBuiltInButton());
    EXPECT_EQ(events, 1);
    panel.setUseDefaultConfig(false);
    EXPECT_TRUE(panel.showEndpoint());
    subscription->unsubscribe();

    // Slow-down: the switch, the address part and the delay as typed.
    panel.setSlowRequests(true);
    panel.setSlowUrl(QStringLiteral("orders"));
    panel.setSlowMs(QStringLiteral("1500"));
    EXPECT_TRUE(panel.slowRequests());
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 1500);
    EXPECT_EQ(CompactLogInterceptor::slowRequestUrlPart, "orders");
    // Any text that is not a positive whole number, including a fraction, zero, a negative or
    // empty text, sets the delay to 0.
    for (const char* delay : {"1.5", "0", "-3", ""}) {
        panel.setSlowMs(QString::fromLatin1(delay));
        EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 0) << delay;
    }
    panel.setSlowMs(QStringLiteral("1500"));
    panel.setSlowRequests(false);
    // Turning the switch off zeroes the live delay, yet the typed url and delay stay stored, as
    // the reopened panel shows.
    EXPECT_EQ(CompactLogInterceptor::slowRequestDelayMs, 0);
    ScreenDebugModel reopened;
    EXPECT_EQ(reopened.slowUrl(), "orders");
    EXPECT_EQ(reopened.slowMs(), "1500");

    // The log-file switch toggles the stored flag whatever it reports.
    EXPECT_FALSE(panel.savedLogsInFile());
    panel.switchSavedLogsInFile();
    EXPECT_TRUE(panel.savedLogsInFile());
    panel.switchSavedLogsInFile();
    EXPECT_FALSE(debug()->isSavedLogsInFile());
}
