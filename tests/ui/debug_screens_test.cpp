
/*
 * Renders the debug panel, the debug data page and the debug overlay for each design variant at
 * three window sizes in the real root frame, saving a screenshot of each. Each round pushes one
 * screen onto the main navigator, checks it, then pops it and waits out the transition, so every
 * round begins with the same stack. The overlay round switches debugging on and off around itself,
 * leaving it off for the next variant.
 */
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/services/service_auth.h"
#include "await.h"
#include "support/debug/debug_overlay_model.h"
#include "support/debug/debug_payload.h"
#include "support/tools/tools_storage.h"
#include "ui/ui_fixture.h"
#include "views_services.h"

namespace {
// The debug panel, the debug-data page and the debug overlay in the real frame. Writes PNGs only
// when LUMENO_SCREENSHOT_DIR is set.
class DebugScreens : public RootFrameTest {
protected:
    void SetUp() override {
        registerViewsServices();
        RootFrameTest::SetUp();
        window()->showNormal();
        resizeTo(1024, 768);
    }

    // A payload with nested objects, an array and a null, so the data page has lists to open and
    // values of several kinds to show.
    static DebugPayload samplePayload() {
        DebugPayload payload(QStringLiteral("ScreenHomeState"));
        payload.put(QStringLiteral("terminalId"), QStringLiteral("local-1"));
        payload.put(QStringLiteral("config"), Json{{"settings_pin", "***"}, {"session_timeout_minutes", 30}});
        payload.put(
            QStringLiteral("context"),
            Json{{"terminalId", "pos-1"},
                 {"order",
                  {{"number", 12}, {"items", Json::array({{{"name", "Чай"}}, {{"name", "Кофе"}}})}}}});
        payload.put(QStringLiteral("startPayloadData"), Json(nullptr));
        return payload;
    }

    // A page holding an overlay with a payload callback, on the main navigator.
    void pushOverlayPage() {
        RoutePage page = fixturePage("DebugOverlayPage.qml");
        // The page is a by-value parameter of the coroutine, so the task keeps its own copy after
        // pushOverlayPage returns.
        spawn([](RoutePage p) -> Task<void> { co_await AppUi::navigatorKey()->push(p); }(page));
        settle();
    }
};
}  // namespace

TEST_F(DebugScreens, PanelDataPageAndOverlayInEveryVariantAndSize) {
    auto* navigator = AppUi::navigatorKey();
    // Three sizes by three variants gives nine rounds, each named in the trace and in the file
    // names.
    const QSize sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    for (const QSize size : sizes) {
        resizeTo(size.width(), size.height());
        for (const char* variant : {"basic", "classic", "modern"}) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2x%3").arg(variant).arg(size.width()).arg(size.height()).toStdString());
            di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(variant));
            const QString name = QStringLiteral("debug_%1_%2x%3_")
                                     .arg(QLatin1String(variant))
                                     .arg(size.width())
                                     .arg(size.height());

            ASSERT_TRUE(ServiceZarvinDebug::openDebugPanel());
            settle();
            ASSERT_NE(find("screenDebug"), nullptr);
            EXPECT_EQ(navigator->top()->name(), "ScreenDebug");
            EXPECT_EQ(navigator->top()->transition(), ToolsRoute::Transition::Slide);
            saveScreenshot(name + QStringLiteral("panel.png"));
            navigator->pop();
            // The 400 ms settle lets the pop finish before the next page is pushed.
            settle(400);

            spawn([](QVariant payload) -> Task<void> {
                RoutePage page{
                    QUrl(DebugOverlayModel::screenDebugData), {}, {{QStringLiteral("payload"), payload}}};
                co_await AppUi::navigatorKey()->push(page);
            }(QVariant::fromValue(samplePayload())));
            settle();
            ASSERT_NE(find("screenDebugData"), nullptr);
            QQuickItem* data = find("widgetDebugData");
            ASSERT_NE(data, nullptr);
            // Open the context list, then search in it.
            QObject* model = data->property("viewModel").value<QObject*>();
            const QVariantList items = model->property("items").toList();
            // The indexes are positions in the model's items list and in that item's values, so
            // which entry opens depends on how the model lists the sample payload. toggle takes
            // that entry's id.
            QMetaObject::invokeMethod(
                model, "toggle",
                Q_ARG(int, items.at(2).toMap()["values"].toList().at(1).toMap()["id"].toInt()));
            QQuickItem* search = find("debugDataSearch");
            ASSERT_NE(search, nullptr);
            search->forceActiveFocus();
            typeText("1");
            settle(200);
            saveScreenshot(name + QStringLiteral("data.png"));
            navigator->pop();
            settle(400);

            // Debugging is switched on before the overlay page is pushed and off after its pop, so
            // the panel and data rounds of the next variant run with it off.
            di.get<ServiceZarvinDebug>()->setUseInstallationSource();
            di.get<ServiceZarvinDebug>()->setDebugEnabled(true);
            pushOverlayPage();
            QQuickItem* icon = find("debugOverlayIcon");
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(icon->isVisible());
            saveScreenshot(name + QStringLiteral("overlay.png"));
            navigator->pop();
            di.get<ServiceZarvinDebug>()->setDebugEnabled(false);
            settle(300);
        }
    }
}
