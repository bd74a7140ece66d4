#include "ui/ui_fixture.h"
#include "views/widgets/widget_alert.h"
#include "views_services.h"

namespace {

// The colour of the window's pixel at `point` (in scene coordinates of the item).
QColor pixelAt(const QImage& shot, QQuickItem* item, QPointF point) {
    const QPointF scene = item->mapToScene(point) * shot.devicePixelRatio();
    return shot.pixelColor(qFloor(scene.x()), qFloor(scene.y()));
}

// Colours a few units apart on one channel are the same colour drawn through blending.
bool near(const QColor& drawn, QRgb expected) {
    constexpr int tolerance = 2;
    const QColor want = QColor::fromRgb(expected);
    return std::abs(drawn.red() - want.red()) <= tolerance &&
           std::abs(drawn.green() - want.green()) <= tolerance &&
           std::abs(drawn.blue() - want.blue()) <= tolerance;
}

// `colour` under `overlay` at `alpha` of 255.
QRgb under(QRgb colour, QRgb overlay, int alpha) {
    const auto channel = [alpha](int below, int above) {
        return qRound((below * (255 - alpha) + above * alpha) / 255.0);
    };
    return qRgb(channel(qRed(colour), qRed(overlay)), channel(qGreen(colour), qGreen(overlay)),
                channel(qBlue(colour), qBlue(overlay)));
}

// The view model of the button that `surface` belongs to (its nearest ancestor with one).
const QObject* buttonModelOf(const QQuickItem* surface) {
    for (const QQuickItem* above = surface->parentItem(); above != nullptr; above = above->parentItem()) {
        if (const auto* model = above->property("viewModel").value<QObject*>()) return model;
    }
    return nullptr;
}

// Every filled button under `item` has reached the colour its model gives (its surface animates to
// it; an outlined button's surface is transparent).
bool buttonsAtTheirColours(QQuickItem* item) {
    if (item->objectName() == QLatin1String("buttonSurface")) {
        const QObject* model = buttonModelOf(item);
        if (model == nullptr) return false;
        if (!model->property("secondary").toBool() &&
            item->property("color").value<QColor>().rgba() !=
                model->property("background").value<QColor>().rgba())
            return false;
    }
    for (QQuickItem* child : item->childItems()) {
        if (!buttonsAtTheirColours(child)) return false;
    }
    return true;
}

#define EXPECT_DRAWN(drawn, expected) \
    EXPECT_PRED2(near, drawn, expected) << #drawn << " is " << (drawn).name().toStdString()

class WidgetKitGalleryTest : public RootFrameTest {
protected:
    void SetUp() override {
        registerViewsServices();
        RootFrameTest::SetUp();
        window()->showNormal();
        resizeTo(1024, 768);
        settle();
    }
    QQuickItem* part(QQuickItem* in, const char* name) {
        QQuickItem* found = findItem(in, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

}  // namespace

// The kit in every variant and theme, read from the window: the colours drawn at points of each
// widget, the labels and the dots, and a counting alert over them.
TEST_F(WidgetKitGalleryTest, EveryVariantAndThemeDrawsItsColours) {
    struct Case {
        const char* variant;
        const char* theme;
        QRgb button, label, disabled;
        QRgb shade;  // the variant's colorPlain000000, over a disabled modern button at 26 of 255
        QRgb divider, strongDivider, error, icon, dots;
        double dotRadius;
        QRgb card;
    } cases[] = {
        {"basic", "light", 0xFF1E1E, 0xF8F8F8, 0xF8F8F8, 0, 0xD8D8D8, 0xD8D8D8, 0xFF1E1E, 0x101010, 0xFF1E1E,
         6, 0xFEFEFE},
        {"basic", "dark", 0xFF4040, 0x202020, 0x202020, 0, 0x646464, 0x646464, 0xFF1E1E, 0xF8F8F8, 0xFF4040,
         6, 0x000000},
        {"classic", "light", 0x977C2C, 0xF8F8F8, 0x625225, 0, 0x625225, 0x625225, 0xD15555, 0x303030,
         0x977C2C, 6, 0xF8F8F8},
        {"classic", "dark", 0xD1B155, 0x080808, 0x625225, 0, 0x625225, 0x625225, 0xD15555, 0xD8D8D8, 0xD1B155,
         6, 0x080808},
        {"modern", "light", 0xFFDC60, 0x202020, 0x583030, 0x000000, 0xD0D0D0, 0x202020, 0x7F0000, 0x202020,
         0xFFDC60, 0, 0x202020},
        {"modern", "dark", 0xCB552A, 0x202020, 0xA34522, 0xFFFFFF, 0xD0D0D0, 0xF0F0F0, 0xFF4343, 0xF0F0F0,
         0xCB552A, 0, 0x202020},
    };
    auto* navigator = AppUi::navigatorKey();
    auto gallery = capture(navigator->push(fixturePage("WidgetGallery.qml")));
    settle();
    QQuickItem* page = find("widgetGallery");
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.theme);
        auto design = di.get<ServiceZarvinDesign>();
        design->setDesignConfigType(QString::fromLatin1(c.variant));
        design->setDesignConfigColor(QString::fromLatin1(c.theme));
        // The design reaches the buttons' models, then their surfaces animate to it.
        QQuickItem* button = part(page, "galleryButton");
        ASSERT_NE(button, nullptr);
        const QObject* buttonModel = button->property("viewModel").value<QObject*>();
        ASSERT_NE(buttonModel, nullptr);
        ASSERT_TRUE(spinUntil([&] {
            return buttonModel->property("background").value<QColor>().rgb() ==
                       QColor::fromRgb(c.button).rgb() &&
                   buttonsAtTheirColours(page);
        })) << "the buttons did not take the design's colours: the button's is "
            << buttonModel->property("background").value<QColor>().name(QColor::HexArgb).toStdString();
        const QImage shot = window()->grabWindow();
        const QString name =
            QStringLiteral("kit_%1_%2").arg(QLatin1String(c.variant), QLatin1String(c.theme));
        saveScreenshot(name + QStringLiteral(".png"));

        // Buttons: the surface right of the label, the label upper-cased in its colour.
        const QPointF besideLabel(button->width() - 12, button->height() / 2);
        EXPECT_DRAWN(pixelAt(shot, button, besideLabel), c.button);
        QQuickItem* label = part(button, "buttonLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("text").toString(), QStringLiteral("ПОДКЛЮЧИТЬ"));
        EXPECT_EQ(label->property("color").value<QColor>().rgb(), QColor::fromRgb(c.label).rgb());
        QQuickItem* disabled = part(page, "galleryDisabledButton");
        const bool modern = QLatin1String(c.variant) == QLatin1String("modern");
        EXPECT_DRAWN(pixelAt(shot, disabled, besideLabel), under(c.disabled, c.shade, modern ? 26 : 0));
        QQuickItem* secondary = part(page, "gallerySecondaryButton");
        EXPECT_EQ(part(secondary, "buttonLabel")->property("text").toString(), QStringLiteral("ОТМЕНА"));
        // Outlined: the page shows through.
        EXPECT_EQ(pixelAt(shot, secondary, besideLabel), pixelAt(shot, page, QPointF(20, 20)));

        // The field in error: its line above in the error colour, the underline too.
        QQuickItem* field = part(page, "galleryField");
        QQuickItem* errorLine = part(field, "fieldErrorLine");
        ASSERT_NE(errorLine, nullptr);
        EXPECT_TRUE(errorLine->isVisible());
        EXPECT_DOUBLE_EQ(errorLine->opacity(), 1);
        EXPECT_EQ(errorLine->property("text").toString(), QStringLiteral("Неверный код"));
        EXPECT_EQ(errorLine->property("color").value<QColor>().rgb(), QColor::fromRgb(c.error).rgb());
        QQuickItem* underline = part(field, "dividerLine");
        ASSERT_NE(underline, nullptr);
        EXPECT_DRAWN(pixelAt(shot, underline, QPointF(underline->width() / 2, underline->height() / 2)),
                     c.error);

        // Dividers of the design's thickness.
        for (const auto& [divider, colour] :
             {std::pair{"galleryDivider", c.divider}, std::pair{"galleryStrongDivider", c.strongDivider}}) {
            SCOPED_TRACE(divider);
            QQuickItem* line = part(part(page, divider), "dividerLine");
            ASSERT_NE(line, nullptr);
            EXPECT_DOUBLE_EQ(line->height(), dividerSize());
            EXPECT_DRAWN(pixelAt(shot, line, QPointF(line->width() / 2, line->height() / 2)), colour);
        }

        // The close icon's cross, tinted.
        QQuickItem* close = part(page, "galleryCloseIcon");
        EXPECT_DRAWN(pixelAt(shot, close, QPointF(close->width() / 2, close->height() / 2)), c.icon);

        // Four dots, round except in modern.
        QQuickItem* dots = part(page, "progressDots");
        ASSERT_NE(dots, nullptr);
        int dotCount = 0;
        for (QQuickItem* dot : dots->childItems()) {
            if (dot->inherits("QQuickRepeater")) continue;
            ++dotCount;
            EXPECT_EQ(dot->property("color").value<QColor>().rgb(), QColor::fromRgb(c.dots).rgb());
            EXPECT_DOUBLE_EQ(dot->property("radius").toDouble(), c.dotRadius);
        }
        EXPECT_EQ(dotCount, 4);

        // A counting alert over the kit, on the dialog card's colour.
        WidgetAlert::Params params;
        params.message = QStringLiteral("Не удалось подключиться к кассе. Попробуйте ещё раз");
        params.secondaryButtonText = QStringLiteral("Закрыть");
        params.isError = true;
        params.buttonText = QStringLiteral("Повторить");
        params.autoTapButtonAfter = std::chrono::seconds(10);
        auto alert = capture(WidgetAlert(QStringLiteral("Что-то пошло не так"), params).show(navigator));
        settle();
        QQuickItem* badge = find("alertBadgeText");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->isVisible());
        EXPECT_EQ(badge->property("text").toString(), QStringLiteral("0:10"));
        QQuickItem* card = find("dialogCard");
        ASSERT_NE(card, nullptr);
        // Inside the card's inner spacing of 30, clear of its rounded corners.
        EXPECT_DRAWN(pixelAt(window()->grabWindow(), card, QPointF(15, card->height() / 2)), c.card);
        saveScreenshot(name + QStringLiteral("_alert.png"));
        navigator->pop();
        settle(300);
    }
}
