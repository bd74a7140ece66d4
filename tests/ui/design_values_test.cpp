/*
 * Checks that values bound from the design singleton in a fixture page follow the design preset
 * and the window size. Colours, radius and font change per preset, while sizes and fonts scale
 * with the window.
 */
#include "app/singletons/design_values.h"

#include "design_services.h"
#include "ui/ui_fixture.h"
#include "views/views_qml.h"

namespace {
class DesignBindingTest : public RootFrameTest {
protected:
    void SetUp() override {
        registerDesignServices();
        registerViewsQml();
        RootFrameTest::SetUp();
        window()->showNormal();
        resizeTo(1024, 768);
        auto pushed = capture(AppUi::navigatorKey()->push(fixturePage("DesignPage.qml")));
        settle();
        ASSERT_NE(find("designProbe"), nullptr);
    }
    // The item must exist, because find's result is used without a check.
    QColor colorOf(const char* name) const { return find(name)->property("color").value<QColor>(); }
};
}  // namespace

TEST_F(DesignBindingTest, BindingsFollowThePresetAndTheWindow) {
    QQuickItem* probe = find("designProbe");
    auto* text = qobject_cast<QQuickItem*>(find("designText"));
    EXPECT_EQ(colorOf("designProbe"), QColor(0xFF, 0x1E, 0x1E));
    EXPECT_DOUBLE_EQ(probe->width(), 100);
    EXPECT_DOUBLE_EQ(probe->height(), 50);
    EXPECT_EQ(probe->property("radius").toDouble(), 2);
    const QFont small = text->property("font").value<QFont>();
    EXPECT_EQ(small.pixelSize(), 12);
    EXPECT_EQ(small.weight(), 450);
    EXPECT_EQ(small.stretch(), 90);
    EXPECT_NEAR(small.letterSpacing(), 0.48, 1.0 / 64);  // QFont keeps 1/64 px
    EXPECT_EQ(small.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(text->property("lineHeight").toDouble(), 15);

    // The debug panel's preset chip: classic over its dark preset, then modern.
    di.get<ServiceZarvinDesign>()->setDesignConfigType(QStringLiteral("classic"));
    // processEvents lets the bindings pick up the preset change before the reads.
    processEvents();
    EXPECT_EQ(colorOf("designProbe"), QColor(0xD1, 0xB1, 0x55));
    EXPECT_EQ(probe->property("radius").toDouble(), 4);
    EXPECT_EQ(text->property("font").value<QFont>().weight(), 550);
    di.get<ServiceZarvinDesign>()->setDesignConfigType(QStringLiteral("modern"));
    processEvents();
    EXPECT_EQ(colorOf("designProbe"), QColor(0xFF, 0xDC, 0x60));
    EXPECT_EQ(probe->property("radius").toDouble(), 8);

    // Back in basic, a window twice as wide and one and a half times as high: sizes and fonts follow
    // the scale.
    di.get<ServiceZarvinDesign>()->setDesignConfigType(QStringLiteral("basic"));
    // From 1024 by 768 to 2048 by 1152 is a factor of 2 in width and 1.5 in height. The probe goes
    // from 100 by 50 to 200 by 75, while pixel size 12 becomes 18 and line height 15 becomes 22.5,
    // so the text follows the factor 1.5, not 2.
    resizeTo(2048, 1152);
    EXPECT_DOUBLE_EQ(probe->width(), 200);
    EXPECT_DOUBLE_EQ(probe->height(), 75);
    const QFont scaled = text->property("font").value<QFont>();
    EXPECT_EQ(scaled.pixelSize(), 18);
    EXPECT_NEAR(scaled.letterSpacing(), 0.48, 1.0 / 64);  // textSwitch scales the size alone
    EXPECT_DOUBLE_EQ(text->property("lineHeight").toDouble(), 22.5);
    saveScreenshot(QStringLiteral("design_bindings.png"));
}
