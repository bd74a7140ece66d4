#include "ui/ui_fixture.h"
#include "views/widgets/widget_alert.h"
#include "views_services.h"

namespace {
class WidgetKitGalleryTest : public RootFrameTest {
protected:
    void SetUp() override {
        registerViewsServices();
        RootFrameTest::SetUp();
        window()->showNormal();
        window()->resize(1024, 768);
        settle();
    }
};
}  // namespace

// Every variant in both themes: the kit's widgets with a counting alert over them. Writes PNGs only
// when LUMENO_SCREENSHOT_DIR is set.
TEST_F(WidgetKitGalleryTest, EveryVariantAndTheme) {
    auto* navigator = AppUi::navigatorKey();
    auto gallery = capture(navigator->push(fixturePage("WidgetGallery.qml")));
    settle();
    ASSERT_NE(find("widgetGallery"), nullptr);
    for (const char* variant : {"basic", "classic", "modern"}) {
        for (const char* theme : {"light", "dark"}) {
            SCOPED_TRACE(std::string(variant) + " " + theme);
            auto design = di.get<ServiceZarvinDesign>();
            design->setDesignConfigType(QString::fromLatin1(variant));
            design->setDesignConfigColor(QString::fromLatin1(theme));
            const QString name =
                QStringLiteral("kit_%1_%2").arg(QLatin1String(variant), QLatin1String(theme));
            settle(300);
            saveScreenshot(name + QStringLiteral(".png"));
            WidgetAlert::Params params;
            params.message = QStringLiteral("Не удалось подключиться к кассе. Попробуйте ещё раз");
            params.secondaryButtonText = QStringLiteral("Закрыть");
            params.isError = true;
            params.buttonText = QStringLiteral("Повторить");
            params.autoTapButtonAfter = std::chrono::seconds(10);
            auto alert = capture(WidgetAlert(QStringLiteral("Что-то пошло не так"), params).show(navigator));
            settle();
            ASSERT_NE(find("alertBadge"), nullptr);
            EXPECT_TRUE(find("alertBadge")->isVisible());
            saveScreenshot(name + QStringLiteral("_alert.png"));
            navigator->pop();
            settle(100);
        }
    }
}
