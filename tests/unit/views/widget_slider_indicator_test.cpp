/*
 * Tests for the slider indicator model: whether it shows dots, text or nothing for a page count,
 * how its "n / count" text tracks the current page and count, and its style values for each preset
 * and theme. The fixture rebuilds the container with the design services plus a display-scale
 * service set to a large display, so expected styles show the indicator ignoring scale.
 */
#include <gtest/gtest.h>

#include <QFont>

#include "app/services/service_display_scale.h"
#include "design_services.h"
#include "views/widgets/widget_slider_indicator_model.h"

namespace {

class WidgetSliderIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing first drops any registrations left by earlier tests.
        di.reset();
        registerDesignServices();
        // A display at twice the reference: the indicator's styles must not follow it.
        di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
        di.get<ServiceDisplayScale>()->init(QSizeF(2048, 1536));
    }
    void TearDown() override { di.reset(); }
};

// Lets the tables write colours as ARGB numbers, alpha included.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

}  // namespace

// By these cases, 0 or 1 page shows nothing and 2 to 5 pages show dots. From 6 pages up it shows
// text with a 1-based index, e.g. index 2 of 8 gives "3 / 8".
TEST_F(WidgetSliderIndicatorTest, ModesByPageCount) {
    struct Case {
        int count, index;
        bool dots, text;
        const char* label;
    } cases[] = {
        {0, 0, false, false, ""}, {1, 0, false, false, ""},     {2, 1, true, false, ""},
        {5, 4, true, false, ""},  {6, 0, false, true, "1 / 6"}, {8, 2, false, true, "3 / 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        WidgetSliderIndicatorModel model;
        model.setCount(c.count);
        model.setCurrentIndex(c.index);
        EXPECT_EQ(model.showsDots(), c.dots);
        EXPECT_EQ(model.showsText(), c.text);
        EXPECT_EQ(model.text(), QLatin1String(c.label));
    }
}

TEST_F(WidgetSliderIndicatorTest, TheTextFollowsTheCurrentPage) {
    WidgetSliderIndicatorModel model;
    model.setCount(6);
    int changes = 0;
    // The index change and the count change each emit textChanged once, giving 2.
    QObject::connect(&model, &WidgetSliderIndicatorModel::textChanged, [&] { ++changes; });
    model.setCurrentIndex(5);
    EXPECT_EQ(model.text(), QStringLiteral("6 / 6"));
    model.setCount(7);
    EXPECT_EQ(model.text(), QStringLiteral("6 / 7"));
    EXPECT_EQ(changes, 2);
}

TEST_F(WidgetSliderIndicatorTest, ColoursPerVariantAndTheme) {
    struct Case {
        const char* preset;
        const char* theme;
        QRgb box;
        double boxRadius;
        QRgb current, other, otherBorder;
        double borderWidth, otherSize;
        QRgb text;
        int textSize, textWeight;
    } cases[] = {
        {"basic", "light", 0xFF101010, 12, 0xFFFEC001, 0x00000000, 0xFFFEC001, 1.5, 10, 0xFFFEFEFE, 12, 450},
        {"basic", "dark", 0xFF202020, 12, 0xFFD4A000, 0x00000000, 0xFFD8D8D8, 1.5, 10, 0xFFD8D8D8, 14, 600},
        {"classic", "dark", 0xFF080808, 0, 0xFFD1B155, 0x66D8D8D8, 0x00000000, 0, 10, 0xFFF8F8F8, 12, 550},
        {"classic", "light", 0xFFF8F8F8, 0, 0xFF977C2C, 0x66303030, 0x00000000, 0, 10, 0xFF080808, 12, 550},
        {"modern", "light", 0xFF000000, 0, 0xFFFFDC60, 0x00000000, 0xFFD0D0D0, 2, 6, 0xFFF0F0F0, 14, 700},
        {"modern", "dark", 0xFF202020, 0, 0xFFCB552A, 0x00000000, 0xFFF0F0F0, 2, 6, 0xFFF0F0F0, 14, 700},
    };
    // One model serves every case, so changing the preset and theme must restyle it live and emit
    // designChanged.
    WidgetSliderIndicatorModel model;
    int designChanges = 0;
    QObject::connect(&model, &WidgetSliderIndicatorModel::designChanged, [&] { ++designChanges; });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + c.theme);
        const auto design = di.get<ServiceZarvinDesign>();
        design->setDesignConfigType(QString::fromLatin1(c.preset));
        design->setDesignConfigColor(QString::fromLatin1(c.theme));
        EXPECT_EQ(model.boxColor(), argb(c.box));
        EXPECT_EQ(model.boxRadius(), c.boxRadius);
        EXPECT_EQ(model.currentDotColor(), argb(c.current));
        // The current dot is 10 in every preset and theme.
        EXPECT_EQ(model.currentDotSize(), 10);
        // Compared as raw rgba values, so the transparent and semi-transparent table entries are
        // checked channel for channel.
        EXPECT_EQ(model.otherDotColor().rgba(), c.other);
        EXPECT_EQ(model.otherDotBorderColor().rgba(), c.otherBorder);
        EXPECT_EQ(model.otherDotBorderWidth(), c.borderWidth);
        EXPECT_EQ(model.otherDotSize(), c.otherSize);
        EXPECT_EQ(model.textBoxColor(), argb(c.box));
        EXPECT_EQ(model.textColor(), argb(c.text));
        const QFont font = model.textStyle().font;
        EXPECT_EQ(font.pixelSize(), c.textSize);
        EXPECT_EQ(font.weight(), c.textWeight);
    }
    // At least one designChanged per case is required. More are allowed, since setting type and
    // colour may each emit.
    EXPECT_GE(designChanges, static_cast<int>(std::size(cases)));
    // Modern's text is one line high.
    EXPECT_DOUBLE_EQ(model.textStyle().lineHeight, 14);
}
