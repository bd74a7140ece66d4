/*
 * Tests how ScreenHomeModel picks its views from the app context, when it rebuilds and logs its
 * screen parameters, the timer on the service icons, and its debug payload. The fixture registers
 * the logger and design services and lazy singletons for the app context, display scale and
 * terminals, then resets the di container after each test. setContext turns JSON into an
 * AppContext and stores it in the shared service, so every model reading that service sees the
 * change.
 */
#include "views/home/screen_home_model.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_terminals.h"
#include "design_services.h"
#include "json_fixture.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

class ScreenHome : public ::testing::Test {
protected:
    void SetUp() override {
        registerLogger(false);
        registerDesignServices();
        di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
        di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
        di.registerLazySingleton<ServiceTerminals>([] { return std::make_shared<ServiceTerminals>(); });
    }
    void TearDown() override { di.reset(); }

    void setContext(const Json& json) { di.get<ServiceAppContext>()->setContext(AppContext::fromJson(json)); }

    VirtualClock clock;
};

// With images, an absent or false orderOpened shows the idle slideshow and true shows the promo
// bar. When every image has failed, idle is off. A payment screen without an order shows the
// overlay, and a closed order that is not opened keeps idle with the overlay. The paid client
// without images gets the overlay, the client card and the promo bar.
TEST_F(ScreenHome, ChoiceOfViewFollowsTheContext) {
    struct Case {
        const char* name;
        std::function<std::optional<Json>()> context;
        bool failImages;
        bool idle, payment, client, promoBar;
    };
    // Builds a context factory from the context_small fixture with one edit applied to it.
    const auto small = [](std::function<void(Json&)> edit) {
        return [edit] {
            Json json = jsonFixture("context_small");
            edit(json);
            return std::optional<Json>(json);
        };
    };
    const Case cases[] = {
        {"no context", [] { return std::optional<Json>(); }, false, false, false, false, false},
        {"images, orderOpened absent", small([](Json& j) { j.erase("orderOpened"); }), false, true, false,
         false, false},
        {"images, orderOpened false", small([](Json& j) { j["orderOpened"] = false; }), false, true, false,
         false, false},
        {"images, orderOpened true", small([](Json&) {}), false, false, false, false, true},
        {"all images failed", small([](Json& j) { j["orderOpened"] = false; }), true, false, false, false,
         true},
        {"payment screen without order", small([](Json& j) {
             j.erase("order");
             j["greetingPromoImages"] = Json::array();
             j["currentOvraScreen"] = "OrderPayScreen";
         }),
         false, false, true, false, false},
        {"closed and not opened, images held", small([](Json& j) {
             j["orderOpened"] = false;
             j["order"]["status"] = "Closed";
         }),
         false, true, true, false, false},
        {"paid client, no images", [] { return std::optional<Json>(jsonFixture("context_paid_client")); },
         false, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the container and registers the services again, so each row starts without the
        // context or failures of the previous one.
        di.reset();
        SetUp();
        if (const auto json = c.context()) setContext(*json);
        // Marks every greeting image and every promotion cover as failed, which leaves the
        // slideshow with nothing to show.
        if (c.failImages) {
            for (const auto& url : di.get<ServiceAppContext>()->appContext()->greetingPromoImages)
                di.get<ServiceAppContext>()->addFailedImageUrl(url);
            for (const auto& promotion : di.get<ServiceAppContext>()->appContext()->order->loyalty.promotions)
                di.get<ServiceAppContext>()->addFailedImageUrl(promotion.imageUrl);
        }
        ScreenHomeModel home;
        EXPECT_EQ(home.showIdle(), c.idle);
        // The slideshow brings everything of its own; the overlay belongs to the main layout only.
        if (!c.idle) EXPECT_EQ(home.showPayment(), c.payment);
        EXPECT_EQ(home.hasClient(), c.client);
        if (!c.idle && !c.failImages) EXPECT_EQ(home.showPromoBar(), c.promoBar);
    }
}

// Each context change, design update and scale change causes exactly one build, and so does a
// double tap. A 768×768 screen is narrow and splits 384/384; 1024×768 is wide and splits 540/484.
TEST_F(ScreenHome, RebuildsExactlyOnContextDesignAndScaleAndLogsParamsOnlyForTheMainLayout) {
    Json json = jsonFixture("context_small");
    json["orderOpened"] = false;
    setContext(json);
    ScreenHomeModel home;
    home.setWindowSize(QSizeF(1024, 768));
    EXPECT_TRUE(home.showIdle());
    const int first = home.builds();
    // Collects the cached console lines and keeps the ScreenParams ones, so only screen-parameter
    // logging is counted.
    auto lines = [] {
        QStringList all;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) all << entry.lines;
        return all.filter("ScreenParams isWideScreen[");
    };
    const auto before = lines().size();

    json["orderOpened"] = true;
    setContext(json);  // one EventAppContextChanged
    EXPECT_EQ(home.builds(), first + 1);
    EXPECT_FALSE(home.showIdle());
    di.get<ToolsEventBus>()->post(EventDesignUpdate{});
    EXPECT_EQ(home.builds(), first + 2);
    di.get<ServiceDisplayScale>()->init(QSizeF(768, 768));
    EXPECT_EQ(home.builds(), first + 3);
    EXPECT_FALSE(home.isWideScreen());
    EXPECT_EQ(home.leftFlex(), 384);
    EXPECT_EQ(home.rightFlex(), 384);
    di.get<ServiceDisplayScale>()->init(QSizeF(1024, 768));
    EXPECT_TRUE(home.isWideScreen());
    EXPECT_EQ(home.leftFlex(), 540);
    EXPECT_EQ(home.rightFlex(), 484);
    home.onDoubleTap();  // the icons rebuild only the order column
    EXPECT_EQ(home.builds(), first + 4);

    const QStringList logged = lines();
    // Four new ScreenParams lines come from the four main-layout builds. Going back to idle adds
    // none, since only the main layout logs them.
    EXPECT_EQ(logged.size() - before, 4);
    EXPECT_FALSE(logged.filter("ScreenParams isWideScreen[false] width[1024.0] height[768.0]").isEmpty());
    EXPECT_FALSE(logged.filter("ScreenParams isWideScreen[true] width[1024.0] height[768.0]").isEmpty());

    json["orderOpened"] = false;
    setContext(json);
    EXPECT_TRUE(home.showIdle());
    EXPECT_EQ(lines().size() - before, 4);
}

// A double tap shows the icons for exactly 5 s. A double tap while they are shown hides them at
// once and cancels the pending timer, and the next tap starts a fresh 5 s.
TEST_F(ScreenHome, DoubleTapsShowTheServiceIconsForFiveSeconds) {
    ScreenHomeModel home;
    home.onDoubleTap();
    EXPECT_TRUE(home.showServiceIcons());
    clock.advance(4999ms);
    EXPECT_TRUE(home.showServiceIcons());
    clock.advance(1ms);
    EXPECT_FALSE(home.showServiceIcons());

    home.onDoubleTap();
    clock.advance(3s);
    home.onDoubleTap();  // hidden at once; the first timer never fires
    EXPECT_FALSE(home.showServiceIcons());
    home.onDoubleTap();
    clock.advance(4s);
    EXPECT_TRUE(home.showServiceIcons());  // a fresh 5 s, not the rest of the first
    clock.advance(1s);
    EXPECT_FALSE(home.showServiceIcons());
}

// Creating the model switches debug mode off even when it was on. The payload's "null" values
// cover the missing config, context and start data, and the settings pin is masked as "***" and
// never appears in debugText.
TEST_F(ScreenHome, CreationStoresDebugOffAndDebugDataMasksThePin) {
    auto debug = di.get<ServiceZarvinDebug>();
    debug->setUseInstallationSource();
    debug->setDebugEnabled(true);
    ScreenHomeModel home;
    EXPECT_FALSE(debug->isDebugEnabled());

    auto terminals = di.get<ServiceTerminals>();
    terminals->localTerminalId = QStringLiteral("local-1");
    // Returns the single plain value of the named item, or "<list>" when the item is missing, has
    // several values or is not a plain value.
    const auto valueOf = [](const DebugPayload& payload, const char* name) -> QString {
        for (const auto& item : payload.getItems()) {
            if (item.name == QLatin1String(name) && item.values.size() == 1) {
                if (const auto* simple = dynamic_cast<const DebugValueSimple*>(item.values[0].get())) {
                    return simple->value;
                }
            }
        }
        return QStringLiteral("<list>");
    };
    const DebugPayload empty = home.onDebugTap();
    EXPECT_EQ(empty.owner(), "ScreenHomeState");
    EXPECT_EQ(valueOf(empty, "terminalId"), "local-1");
    EXPECT_EQ(valueOf(empty, "config"), "null");
    EXPECT_EQ(valueOf(empty, "context"), "null");
    EXPECT_EQ(valueOf(empty, "startPayloadData"), "null");

    ConnectResponse connected;
    TerminalConfigData data;
    data.settingsPin = QStringLiteral("4321");
    data.sessionTimeoutMinutes = 30;
    connected.config.data = data;
    terminals->connectData = connected;
    setContext(jsonFixture("context_small"));
    const DebugPayload payload = home.onDebugTap();
    QStringList names;
    for (const auto& item : payload.getItems()) names << item.name;
    // Four items, in this fixed order, once connect data and a context are present.
    EXPECT_EQ(names, (QStringList{"terminalId", "config", "context", "startPayloadData"}));
    const QString config = payload.toFilteredText(QStringLiteral("settings_pin"));
    EXPECT_TRUE(config.contains("settings_pin: ***")) << config.toStdString();
    EXPECT_TRUE(
        payload.toFilteredText(QStringLiteral("session_timeout")).contains("session_timeout_minutes: 30"));
    EXPECT_TRUE(payload.toFilteredText(QStringLiteral("terminalId"))
                    .contains(QString::fromStdString(
                        "terminalId: " + jsonFixture("context_small")["terminalId"].get<std::string>())));
    EXPECT_FALSE(home.debugText().contains("4321"));
}
