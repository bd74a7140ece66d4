/*
 * Tests how the app scaffold model turns colours into system bar styles. Status bar and icon
 * brightness come from the luminance of the status colour, or of the background when no status
 * colour is set. The navigation bar colour comes from the design type and theme. A recording
 * SystemBars stands in for the instance during each test, so every style the model pushes can be
 * inspected in order.
 */
#include <gtest/gtest.h>

#include "design_services.h"
#include "views/widgets/widget_app_scaffold_model.h"

namespace {

// Keeps every style passed to setStyle, so tests can read the last one or check that none was
// pushed.
struct RecordingBars : SystemBars {
    std::vector<SystemBarStyle> styles;
    void setStyle(const SystemBarStyle& style) override { styles.push_back(style); }
};

class WidgetAppScaffoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        registerDesignServices();
        // The instance is a raw pointer to the fixture's member; TearDown clears it before the
        // fixture and its recorder are destroyed.
        SystemBars::setInstance(&bars);
    }
    void TearDown() override {
        SystemBars::setInstance(nullptr);
        di.reset();
    }

    RecordingBars bars;
};

}  // namespace

TEST_F(WidgetAppScaffoldTest, LuminanceDecidesTheIcons) {
    struct Case {
        QRgb color;
        bool light;
    } cases[] = {
        {0xFFFFFFFF, true}, {0xFF000000, false}, {0xFFFEC001, true},  {0xFF101010, false},
        {0xFF808080, true}, {0xFF767676, true},  {0xFF757575, false},  // both sides of 0.0525
        {0xFFFF1E1E, true}, {0xFF0000FF, false}, {0xFF202020, false}, {0x00FFFFFF, true},  // alpha ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QColor::fromRgba(c.color).name(QColor::HexArgb).toStdString());
        EXPECT_EQ(WidgetAppScaffoldModel::isLight(QColor::fromRgba(c.color)), c.light);
        // A light colour gives a light status bar with dark icons, and a dark colour the reverse;
        // the status bar colour itself is fully transparent in each case here.
        const SystemBarStyle style = WidgetAppScaffoldModel::styleFor(QColor::fromRgba(c.color));
        using B = SystemBarStyle::Brightness;
        EXPECT_EQ(style.statusBarBrightness, c.light ? B::light : B::dark);
        EXPECT_EQ(style.statusBarIconBrightness, c.light ? B::dark : B::light);
        EXPECT_EQ(style.statusBarColor.alpha(), 0);
    }
}

TEST_F(WidgetAppScaffoldTest, NavigationBarColourPerVariantAndTheme) {
    struct Case {
        const char* preset;
        const char* theme;
        QRgb color;
    } cases[] = {
        {"basic", "light", 0xFF202020},  {"basic", "dark", 0xFFD8D8D8},   {"classic", "light", 0xFFD8D8D8},
        {"classic", "dark", 0xFF080808}, {"modern", "light", 0xFF202020}, {"modern", "dark", 0xFFF0F0F0},
    };
    // One model lives through all cases, so each design change must update the colour and push a
    // new style by itself.
    WidgetAppScaffoldModel model;
    // The background is white in every case, yet the navigation colour follows only the design
    // type and theme.
    model.setBackgroundColor(Qt::white);
    model.setSystemBars(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + c.theme);
        const auto design = di.get<ServiceZarvinDesign>();
        design->setDesignConfigType(QString::fromLatin1(c.preset));
        design->setDesignConfigColor(QString::fromLatin1(c.theme));
        EXPECT_EQ(model.navigationBarColor(), QColor::fromRgba(c.color));
        ASSERT_FALSE(bars.styles.empty());
        EXPECT_EQ(bars.styles.back().navigationBarColor, QColor::fromRgba(c.color));
    }
}

TEST_F(WidgetAppScaffoldTest, TheStatusColourWinsOverTheBackground) {
    WidgetAppScaffoldModel model;
    model.setBackgroundColor(Qt::black);
    model.setSystemBars(true);
    EXPECT_FALSE(model.statusIsLight());
    // Passed as a QColor inside the QVariant that the setter takes; an empty QVariant clears it.
    model.setStatusColor(QColor(Qt::white));
    EXPECT_TRUE(model.statusIsLight());
    // A white status colour gets dark icons, even on the black background.
    EXPECT_EQ(bars.styles.back().statusBarIconBrightness, SystemBarStyle::Brightness::dark);
    model.setStatusColor(QVariant());  // none again: the background decides
    EXPECT_FALSE(model.statusIsLight());
    EXPECT_EQ(bars.styles.back().statusBarIconBrightness, SystemBarStyle::Brightness::light);
}

TEST_F(WidgetAppScaffoldTest, WithTheSwitchOffTheBarsAreLeftAlone) {
    WidgetAppScaffoldModel model;
    model.setBackgroundColor(Qt::white);
    model.setStatusColor(QColor(Qt::black));
    di.get<ServiceZarvinDesign>()->setDesignConfigType(QStringLiteral("modern"));
    // Without setSystemBars(true) no style is pushed, not even when the design changes.
    EXPECT_TRUE(bars.styles.empty());
}
