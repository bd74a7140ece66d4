/*
 * Drives the home screen and the service dialogs through the frame that HomeFrameTest sets up, at
 * three window sizes and in the three design variants. Each pass checks texts and visibility and
 * saves a screenshot. `pair()` stores a terminal payload in ServicePayloads, and the status
 * dialog's expected message is built from that payload. In the dialog test, each dialog is opened
 * and checked, then `closeTop` pops it before the next one opens. The home test pushes ScreenHome
 * once, then sets each context in turn and cycles the sizes and variants under it.
 */
#include <QFile>
#include <QImage>

#include "app/app_translates.h"
#include "app/services/service_app_context.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "await.h"
#include "configs/config_product.h"
#include "edge_png.h"
#include "json_fixture.h"
#include "peers/fake_http_peer.h"
#include "platform/image_cache.h"
#include "ui/home_frame_test.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/dialogs/dialog_settings_pin_model.h"
#include "views/dialogs/dialog_status.h"
#include "views/widgets/widget_alert.h"

namespace {
// The home screen and the service dialogs in the real frame at the reference window sizes in every variant.
// Writes PNGs only when LUMENO_SCREENSHOT_DIR is set.
class HomeAndDialogsScreens : public HomeFrameTest {
protected:
    // Stores terminal id "t-1" and restaurant name "Ромашка" as the payload. The status dialog
    // check expects exactly these two values, so a change here must be made there too.
    void pair() {
        RootPayload root;
        root.payload = PayloadData::fromJson(
            Json{{"connection", {{"terminal_id", "pos-term-1"}, {"component_name", "ovra-plugin"}}},
                 {"terminal_info",
                  {{"terminal", {{"id", "t-1"}, {"name", "Касса 1"}}},
                   {"terminal_group", {{"id", "g-1"}, {"name", "Зал"}}},
                   {"restaurant",
                    {{"name", "Ромашка"}, {"company_name", "ООО Ромашка"}, {"address", "ул. Ленина, 1"}}}}}});
        di.get<ServicePayloads>()->setData(root);
    }
    // Returns "<missing>" instead of an empty string when no item has that object name, so a
    // failed EXPECT_EQ shows why it failed and nothing dereferences null.
    QString textOf(const char* objectName) const {
        QQuickItem* item = find(objectName);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    // Pops the top route and waits 300 ms, so the next dialog in the loop opens over a settled
    // navigator.
    void closeTop() {
        AppUi::navigatorKey()->pop();
        settle(300);
    }
};
}  // namespace

TEST_F(HomeAndDialogsScreens, ConnectPinStatusAndAlertInEveryVariantAndSize) {
    // Paired once for the whole test; the payload stays across every size and variant and is
    // cleared by HomeFrameTest's TearDown.
    pair();
    const QSize sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    for (const QSize size : sizes) {
        resizeTo(size.width(), size.height());
        for (const char* variant : {"basic", "classic", "modern"}) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2x%3").arg(variant).arg(size.width()).arg(size.height()).toStdString());
            // The variant is switched before each group of four dialogs, and the screenshot names
            // start with it, e.g. "modern_1920x1080_connect.png".
            di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(variant));
            const QString name =
                QStringLiteral("%1_%2x%3_").arg(QLatin1String(variant)).arg(size.width()).arg(size.height());

            // Shown with `false` and not captured; the close button is expected hidden, and typing
            // "12" must leave the dialog open.
            spawn(DialogConnectModel::show(false));
            settle();
            ASSERT_NE(find("dialogConnect"), nullptr);
            EXPECT_EQ(textOf("dialogConnectTitle"), AppTranslates::dialogConnectTitle.toUpperCaseIfDefault());
            EXPECT_EQ(textOf("dialogConnectMessage"), AppTranslates::dialogConnectMessage.toString());
            EXPECT_EQ(find("WidgetGeneralDialog_Close")->isVisible(), false);
            typeText("12");
            settle(100);
            EXPECT_EQ(find("dialogConnect")->property("visible").toBool(), true);
            saveScreenshot(name + QStringLiteral("connect.png"));
            closeTop();

            // `capture` keeps the PIN dialog's result. Unlike the connect dialog, its close button
            // is expected visible.
            auto pin = capture(DialogSettingsPinModel::show());
            settle();
            ASSERT_NE(find("dialogSettingsPin"), nullptr);
            EXPECT_EQ(textOf("pinTitle"), AppTranslates::settingsPinTitle.toUpperCaseIfDefault());
            EXPECT_TRUE(find("WidgetGeneralDialog_Close")->isVisible());
            typeText("12");
            settle(100);
            saveScreenshot(name + QStringLiteral("pin.png"));
            closeTop();

            // Opened without awaiting a result; the check goes through the name of the navigator's
            // top route.
            DialogStatus::open();
            settle();
            EXPECT_EQ(AppUi::navigatorKey()->top()->name(), DialogStatus::routeName);
            // Two lines joined by '\n': the terminal id and the restaurant name that `pair()`
            // stored.
            EXPECT_EQ(textOf("alertMessage"), "Терминал: t-1\nРесторан: Ромашка");
            saveScreenshot(name + QStringLiteral("status.png"));
            closeTop();

            // An error-style alert with a secondary cancel button; the test checks only that the
            // secondary button exists.
            WidgetAlert::Params params;
            params.message = AppTranslates::alertErrorConnectionMessage.toString();
            params.isError = true;
            params.secondaryButtonText = AppTranslates::buttonCancel.toUpperCaseIfDefault();
            auto alert = capture(WidgetAlert(AppTranslates::connectConfirmTitle.toString(), params)
                                     .show(AppUi::navigatorKey()));
            settle();
            EXPECT_TRUE(find("alertSecondaryButton") != nullptr);
            saveScreenshot(name + QStringLiteral("alert.png"));
            closeTop();
        }
    }
}

// The home screen for each kind of context in every variant and window size: idle slideshow, an
// anonymous order of three lines, a paid client, 200 lines.
TEST_F(HomeAndDialogsScreens, HomeScreenForEachKindOfContext) {
    // ScreenHome is pushed once and serves every case; `pushed` keeps the push's result alive for
    // the whole test.
    auto* navigator = AppUi::navigatorKey();
    RoutePage home;
    home.source = QUrl(QStringLiteral("qrc:/Lumeno/Views/ScreenHome.qml"));
    auto pushed = capture(navigator->push(home));
    settle();
    ASSERT_NE(find("screenHome"), nullptr);

    // The greeting picture from the loopback peer.
    FakeHttpPeer peer;
    ASSERT_TRUE(peer.start());
    // One solid 1024x768 picture, served from the loopback peer, stands behind every image address
    // in these contexts.
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x7D, 0x5B));
    peer.answer("GET", QStringLiteral("/greeting.png"),
                ScriptedAnswer::text(200, pngBytes(image), "image/png"));
    Json idle = jsonFixture("context_small");
    idle["orderOpened"] = false;
    idle["greetingPromoImages"] = Json::array({(peer.baseUrl() + "/greeting.png").toStdString()});
    Json three = jsonFixture("context_three_lines");
    three["order"]["loyalty"]["anonymousGreetingText"] = "Добро пожаловать";
    three["order"]["loyalty"]["anonymousQrData"] = "https://loyalty.example.test/join";
    Json paid = jsonFixture("context_paid_client");
    paid["order"]["loyalty"]["orderPointsEarned"] = 150;
    Json large = jsonFixture("context_large");
    // Its promotions all point at the same picture as the greeting.
    large["orderOpened"] = true;
    // Promotion pictures the pager can load.
    for (auto& promotion : large["order"]["loyalty"]["promotions"])
        promotion["imageUrl"] = (peer.baseUrl() + "/greeting.png").toStdString();
    // `shown` is the object name that must be visible for this context.
    struct Case {
        const char* name;
        Json context;
        const char* shown;
    };
    const Case cases[] = {{"idle", idle, "widgetIdle"},
                          {"three", three, "widgetAnonym"},
                          {"paid", paid, "dialogPayment"},
                          {"large", large, "widgetOrder"}};
    const QSize sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    for (const auto& c : cases) {
        // The context is set once per case, and every size and variant reuses it, so each case
        // gets nine screenshots.
        di.get<ServiceAppContext>()->setContext(AppContext::fromJson(c.context));
        for (const QSize size : sizes) {
            resizeTo(size.width(), size.height());
            for (const char* variant : {"basic", "classic", "modern"}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3x%4")
                                 .arg(c.name, variant)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toStdString());
                di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(variant));
                // The idle case waits 600 ms and the others 2200 ms before the screenshot.
                // `c.name` is a `const char*`, so it is compared through std::string; `==` on two
                // pointers would compare addresses.
                settle(c.name == std::string("idle") ? 600 : 2200);
                saveScreenshot(QStringLiteral("home_%1_%2_%3x%4.png")
                                   .arg(c.name, variant)
                                   .arg(size.width())
                                   .arg(size.height()));
                QQuickItem* shown = find(c.shown);
                EXPECT_TRUE(shown && shown->isVisible());
                // The main layout's scaffold, built only while it shows.
                QQuickItem* scaffold = find("HomeScreen_ScaffoldKey");
                // The scaffold must be visible exactly when the case is not idle; an absent
                // scaffold counts as not visible.
                EXPECT_EQ(scaffold && scaffold->isVisible(), c.name != std::string("idle"));
            }
        }
    }
}
