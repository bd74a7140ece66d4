#include <gtest/gtest.h>

#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/models/events.h"
#include "await.h"
#include "configs/config_product.h"
#include "design_services.h"
#include "peers/fake_http_peer.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_toast.h"
#include "views/debug/screen_debug_model.h"

namespace {

const QString kPath = QStringLiteral("/api/v01/config-app/panel/");

// The panel's configuration load against the configuration endpoint on loopback (https).
class DebugPanelLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.startTls());
        di.reset();
        registerLogger(false);
        di.registerSingleton<Config>(std::make_shared<ConfigProduct>(DeploymentSettings{}));
        registerDesignServices();
        di.registerLazySingleton<ToolsToast>([] { return std::make_shared<ToolsToast>(); });
        di.registerLazySingleton<ToolsProgressIndicator>(
            [] { return std::make_shared<ToolsProgressIndicator>(); });
        ServiceZarvinBuildConfig::resetForTesting();
        di.get<ServiceZarvinBuildConfig>()->setBuildConfig(ServiceZarvinBuildConfig::debugConfig());
        designEvents = di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>(
            [this](const EventDesignUpdate&) { ++designUpdates; });
    }
    void TearDown() override {
        // The progress overlay's delayed hide ends before the services go.
        spinUntil([] { return di.get<ToolsProgressIndicator>()->pending().empty(); });
        spinUntil([] { return false; }, 300);
        designEvents->unsubscribe();
        ServiceZarvinBuildConfig::resetForTesting();
        di.reset();
    }

    QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(peer.port()) + kPath; }
    std::shared_ptr<ServiceZarvinDebug> debug() const { return di.get<ServiceZarvinDebug>(); }
    QString title() const { return di.get<ServiceZarvinBuildConfig>()->getBuildConfig().generalConfig.title; }
    ToolsToast& toasts() const { return *di.get<ToolsToast>(); }
    int logged(const QString& part) const {
        int count = 0;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            if (entry.entry.message.contains(part)) ++count;
        }
        return count;
    }

    FakeHttpPeer peer;
    int designUpdates = 0;
    std::shared_ptr<EventBusSubscriber<EventDesignUpdate>> designEvents;
};

}  // namespace

TEST_F(DebugPanelLoad, ASuccessCommitsTheEndpointAndTheConfigurationAndShowsItsToast) {
    peer.answer("GET", kPath,
                ScriptedAnswer::json(200, Json::parse(R"({"general_config": {"title": "Из сети"}})")));
    ScreenDebugModel panel;
    EXPECT_FALSE(panel.showBuiltInButton());
    panel.setUrl(url());
    panel.setSecret(QStringLiteral("Api-Key panel-secret"));
    const int builds = panel.builds();
    panel.onTapLoadBuildConfig();
    ASSERT_TRUE(spinUntil([&] { return toasts().count() > 0; }));

    EXPECT_EQ(toasts().textAt(0), ScreenDebugModel::loadedMessage);
    EXPECT_EQ(title(), "Из сети");
    EXPECT_TRUE(ServiceZarvinBuildConfig::useDebugUrl);
    EXPECT_EQ(ServiceZarvinBuildConfig::debugUrl(), url());
    EXPECT_EQ(ServiceZarvinBuildConfig::debugSecret(), "Api-Key panel-secret");
    EXPECT_EQ(debug()->getDebugUrl(), url());
    EXPECT_EQ(debug()->getDebugSecret(), "Api-Key panel-secret");
    // Stored protected: the store's own text is not the secret.
    EXPECT_NE(di.get<ToolsStorage>()->getString(ServiceZarvinDebug::keyDebugSecret), "Api-Key panel-secret");
    ASSERT_EQ(peer.requestsTo("GET", kPath).size(), 1);
    EXPECT_EQ(peer.requestsTo("GET", kPath)[0].header("Authorization"), "Api-Key panel-secret");
    EXPECT_EQ(designUpdates, 1);
    EXPECT_GT(panel.builds(), builds);
    EXPECT_TRUE(panel.showBuiltInButton());
    EXPECT_EQ(logged(QStringLiteral("panel-secret")), 0);

    // A new panel fills its fields from the store.
    ScreenDebugModel reopened;
    EXPECT_EQ(reopened.url(), url());
    EXPECT_EQ(reopened.secret(), "Api-Key panel-secret");

    // Back to the built-in configuration: the endpoint is forgotten before the close.
    bool closed = false;
    ScreenDebugModel::closeApplication = [&] {
        closed = true;
        EXPECT_EQ(debug()->getDebugUrl(), QString());
        EXPECT_EQ(debug()->getDebugSecret(), QString());
    };
    reopened.onTapUseBuiltInConfig();
    ScreenDebugModel::closeApplication = {};
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ServiceZarvinBuildConfig::useDebugUrl);
    EXPECT_EQ(reopened.url(), QString());
    EXPECT_FALSE(reopened.showBuiltInButton());
    EXPECT_NE(ServiceZarvinBuildConfig::debugUrl(), url());
}

TEST_F(DebugPanelLoad, AFailureChangesNothingAndALoadOutlivesItsPanel) {
    debug()->setDebugUrl(QStringLiteral("https://old.example/"));
    debug()->setDebugSecret(QStringLiteral("old"));
    peer.answerOnce("GET", kPath, ScriptedAnswer::json(500, Json{{"detail", "no"}}));
    {
        ScreenDebugModel panel;
        panel.setUrl(url());
        panel.setSecret(QStringLiteral("Api-Key new"));
        panel.onTapLoadBuildConfig();
        ASSERT_TRUE(spinUntil([&] { return toasts().count() > 0; }));
        EXPECT_EQ(toasts().textAt(0), ScreenDebugModel::loadFailedMessage);
        EXPECT_EQ(panel.url(), url());  // the fields keep what was typed
    }
    EXPECT_FALSE(ServiceZarvinBuildConfig::useDebugUrl);
    EXPECT_EQ(debug()->getDebugUrl(), "https://old.example/");
    EXPECT_EQ(debug()->getDebugSecret(), "old");
    EXPECT_EQ(title(), "");
    EXPECT_EQ(designUpdates, 0);
    EXPECT_EQ(logged(QStringLiteral("Failed update build config")), 1);
    ASSERT_TRUE(spinUntil([&] { return di.get<ToolsProgressIndicator>()->pending().empty(); }));

    // The panel closes while the load runs: the result still applies, the toast still shows.
    peer.answer("GET", kPath,
                ScriptedAnswer::json(200, Json::parse(R"({"general_config": {"title": "Позже"}})")));
    auto panel = std::make_unique<ScreenDebugModel>();
    panel->setUrl(url());
    panel->onTapLoadBuildConfig();
    panel.reset();
    ASSERT_TRUE(spinUntil([&] { return toasts().count() > 1; }));
    EXPECT_EQ(toasts().textAt(1), ScreenDebugModel::loadedMessage);
    EXPECT_EQ(title(), "Позже");
    EXPECT_TRUE(ServiceZarvinBuildConfig::useDebugUrl);
}
