/*
 * Tests how DesignConfig reads and writes JSON. Absent and null keys write nothing, and the full
 * fixture round-trips text for text in declaration order. A value of the wrong kind throws
 * JsonReadError naming its JSON path, while numbers, themes and raw values fall back to absent
 * instead. Further tests cover the derived queries (preset, product image shape, default upper
 * case), nested records that fill their defaults, copyWith replacing only the slots passed, and
 * secret masking of the JSON text used for logging.
 */
#include "app/libs/zarvin_core/models/design_config.h"

#include <gtest/gtest.h>

#include <QFile>

#include "expect_read_error.h"
#include "support/utils/secret_mask.h"
#include "test_paths.h"

namespace {

// EXPECT_TRUE is used because gtest's ASSERT macros can only appear in functions returning void.
Json fixture() {
    QFile file(fixturesPath(QStringLiteral("design_config_full.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll().toStdString());
}

DesignConfig read(const char* json) {
    return DesignConfig::fromJson(Json::parse(json));
}

}  // namespace

TEST(DesignConfig, EmptyDocumentWritesNothingAndReadsBackEqual) {
    EXPECT_EQ(DesignConfig().toJson().dump(), "{}");
    EXPECT_EQ(read("{}"), DesignConfig());
    EXPECT_EQ(read("{}").toString(), QStringLiteral("DesignConfig: {}"));
    // Nulls read as absent keys.
    EXPECT_EQ(read(R"({"preset": null, "maps": null, "caps": null, "rounded_card": null})").toJson().dump(),
              "{}");
}

TEST(DesignConfig, WholeDocumentRoundTripsInKeyOrder) {
    const Json json = fixture();
    // Pinning the fixture at 80 top-level keys means that shrinking the fixture fails here,
    // instead of quietly narrowing what the round trip covers.
    ASSERT_EQ(json.size(), 80u);
    const DesignConfig config = DesignConfig::fromJson(json);
    // Comparing dump() texts instead of Json values makes key order part of the check.
    EXPECT_EQ(config.toJson().dump(), json.dump());

    // Through JSON text, as the design service passes it on.
    const DesignConfig again = DesignConfig::fromJson(Json::parse(config.toJsonString().toStdString()));
    EXPECT_EQ(again, config);
    EXPECT_EQ(again.designConfigBasic->small, config.designConfigBasic->small);

    // Keys given in any order are written in declaration order.
    Json reversed = Json::object();
    // This copy has its keys inserted last to first. Its dump must still match, so the written
    // order cannot depend on the order the input gave.
    for (auto it = json.rbegin(); it != json.rend(); ++it) reversed[it.key()] = it.value();
    EXPECT_EQ(DesignConfig::fromJson(reversed).toJson().dump(), json.dump());
}

TEST(DesignConfig, ReadsTheFieldsTheViewsUse) {
    const DesignConfig config = DesignConfig::fromJson(fixture());
    EXPECT_EQ(config.activeOrder, QStringLiteral("Ваш заказ"));
    EXPECT_EQ(config.stopList, QStringLiteral("stop-list"));
    EXPECT_EQ(config.colorTheme, ColorTheme::dark);
    EXPECT_EQ(config.preloaderTone->rgba(), 0x80FEFEFEu);
    EXPECT_EQ(config.roundedCard, 16.0);
    EXPECT_EQ(config.roundedCardMargin, -0.25);
    EXPECT_EQ(config.splashScreenSurfaceColor, QStringLiteral("#ffffff"));  // a text, not a colour
    EXPECT_EQ(config.getProductImageShape(), ProductImageShape::rectangle);
    EXPECT_TRUE(config.isClassic());
    EXPECT_EQ(config.designConfigBasic->general->rgba(), 0xFF112233u);
    EXPECT_EQ(config.designConfigClassic->title->fontFamily, QStringLiteral("Helsa Display"));
    ASSERT_EQ(config.categorySchedule->size(), 2);
    EXPECT_EQ(config.categorySchedule->at(1).first, QStringLiteral("night"));
    EXPECT_EQ(config.categorySchedule->at(1).second.to, QStringLiteral("06:00"));
    EXPECT_EQ(config.tapbarSettings->at(0).order, 2);
    EXPECT_EQ(config.maps->apiKey, QStringLiteral("maps-secret"));
}

TEST(DesignConfig, LogLineMasksTheSecretKeys) {
    const QString line = SecretMask::maskJson(DesignConfig::fromJson(fixture()).toJsonString());
    for (const char* secret : {"metrica-secret", "house-secret", "maps-secret", "web-secret"}) {
        EXPECT_FALSE(line.contains(QLatin1String(secret))) << secret;
    }
    // The user-name value still shows in the masked line, so masking targets particular keys
    // rather than hiding every string.
    EXPECT_TRUE(line.contains(QStringLiteral("click-house-user-name")));
}

TEST(DesignConfig, AValueOfTheWrongKindFailsTheWholeDocument) {
    // Each pair is a document and the path its read error must name. Object members are joined
    // with dots and array elements get [i]; for example, a bad second element of
    // button_bar_settings gives button_bar_settings[1]. A present null counts as wrong where a
    // value is required, as in service_products[1] or category_schedule.lunch.
    expectReadErrorsAt(
        [](const Json& json) { DesignConfig::fromJson(json); },
        {
            {R"({"active_order": 5})", "active_order"},
            {R"({"splash_screen_surface_color": true})", "splash_screen_surface_color"},
            {R"({"banner_label_text_color": 255})", "banner_label_text_color"},
            {R"({"banner_label_text_color": "zz"})", "banner_label_text_color"},
            {R"({"level_1": "0x1e1e1e"})", "level_1"},
            {R"({"button_bar_settings": {}})", "button_bar_settings"},
            {R"({"button_bar_settings": [{"link": "a"}, "b"]})", "button_bar_settings[1]"},
            {R"({"button_bar_settings": [{"link": 1}]})", "button_bar_settings[0].link"},
            {R"({"service_products": ["a", null]})", "service_products[1]"},
            {R"({"service_products": "a"})", "service_products"},
            {R"({"category_schedule": {"lunch": 5}})", "category_schedule.lunch"},
            {R"({"category_schedule": {"lunch": null}})", "category_schedule.lunch"},
            {R"({"category_schedule": {"lunch": {"from": 12}}})", "category_schedule.lunch.from"},
            {R"({"category_schedule": []})", "category_schedule"},
            {R"({"onboarding": {"first": "a.png"}})", "onboarding.first"},
            {R"({"onboarding": {"first": ["a.png", 2]}})", "onboarding.first[1]"},
            {R"({"maps": "yandex"})", "maps"},
            {R"({"maps": {"api_key": 5}})", "maps.api_key"},
            {R"({"questionnaire": []})", "questionnaire"},
            {R"({"color_styles": {"general": "#ff1e1e", "hint": "no"}})", "color_styles.hint"},
            {R"({"font_styles": {"title": {"size": 70}}})", "font_styles.title.font_family"},
            {R"({"design_config_basic": {"small": 12}})", "design_config_basic.small"},
            {R"({"tapbar_settings": [{"order": "3"}]})", "tapbar_settings[0].order"},
            {R"({"tapbar_settings": [{"icon": []}]})", "tapbar_settings[0].icon"},
        });
    // A top-level array is not an object, so the read throws.
    EXPECT_THROW(read("[]"), JsonReadError);
}

TEST(DesignConfig, NumbersThemesAndRawValuesNeverFail) {
    // Reading outcomes: " 1 2 " reads as 12 with its spaces ignored, while "12px" and an object
    // read as absent. "Dark" matches no theme, and a null mychoice is absent. caps keeps its raw
    // value, so only caps and rounded_card are written back.
    const DesignConfig config = read(
        R"({"rounded_card": " 1 2 ", "button_border_radius": "12px", "rounded_card_margin": {"a": 1},
            "color_theme": "Dark", "caps": {"odd": [1]}, "mychoice": null})");
    EXPECT_EQ(config.roundedCard, 12.0);
    EXPECT_FALSE(config.buttonBorderRadius);
    EXPECT_FALSE(config.roundedCardMargin);
    EXPECT_FALSE(config.colorTheme);
    EXPECT_FALSE(config.mychoice);
    EXPECT_EQ(config.toJson().dump(), R"({"caps":{"odd":[1]},"rounded_card":12.0})");
}

TEST(DesignConfig, ColorThemeReadsOnlyTheExactNames) {
    struct Case {
        const char* json;
        std::optional<ColorTheme> theme;
    };
    const Case cases[] = {
        {R"("light")", ColorTheme::light},
        {R"("dark")", ColorTheme::dark},
        {R"("Dark")", std::nullopt},
        {R"(" dark")", std::nullopt},
        {"1", std::nullopt},
        {"null", std::nullopt},
    };
    // Writing back is compared only for recognised themes; an unrecognised theme is absent and
    // writes nothing.
    for (const Case& c : cases) {
        const Json json = {{"color_theme", Json::parse(c.json)}};
        const DesignConfig config = DesignConfig::fromJson(json);
        EXPECT_EQ(config.colorTheme, c.theme) << c.json;
        if (c.theme) EXPECT_EQ(config.toJson(), json) << c.json;
    }
    EXPECT_EQ(toString(ColorTheme::dark), QStringLiteral("ColorTheme.dark"));
    EXPECT_EQ(toString(ColorTheme::light), QStringLiteral("ColorTheme.light"));
}

TEST(DesignConfig, UpperCaseByDefaultUnlessCapsReadsAsFalse) {
    struct Case {
        const char* caps;  // nullptr: no key
        bool upperCase;
    };
    const Case cases[] = {
        {"false", false},  {R"("No")", false}, {R"("OFF")", false},  {R"("0")", false},
        {"0", false},      {"0.0", false},     {"true", true},       {R"("YES")", true},
        {R"("on")", true}, {"1", true},        {R"("maybe")", true}, {R"(" no")", true},
        {"2", true},       {"[]", true},       {"null", true},       {nullptr, true},
    };
    // Only values that read as false turn upper case off: false, 0, 0.0 and the texts no, off and
    // 0 in any letter case. Padded texts such as " no", other numbers, arrays, null and a missing
    // key all keep the default of true.
    for (const Case& c : cases) {
        Json json = Json::object();
        if (c.caps) json["caps"] = Json::parse(c.caps);
        EXPECT_EQ(DesignConfig::fromJson(json).isDefaultUpperCase(), c.upperCase)
            << (c.caps ? c.caps : "absent");
    }
}

TEST(DesignConfig, PresetAndProductImageShapeCompareExactly) {
    struct Case {
        const char* json;
        bool basic, classic, modern;
        ProductImageShape shape;
    };
    const Case cases[] = {
        {R"({"preset": "basic"})", true, false, false, ProductImageShape::square},
        {R"({"preset": "classic", "product_image_shape": "rectangle"})", false, true, false,
         ProductImageShape::rectangle},
        {R"({"preset": "modern", "product_image_shape": "Rectangle"})", false, false, true,
         ProductImageShape::square},
        {R"({"preset": "Modern", "product_image_shape": "square"})", false, false, false,
         ProductImageShape::square},
        {"{}", false, false, false, ProductImageShape::square},
    };
    // The preset is picked by an exact, case-sensitive match, so "Modern" matches none of the
    // three. Any shape other than exactly "rectangle" falls back to square, as does a missing one.
    for (const Case& c : cases) {
        const DesignConfig config = read(c.json);
        EXPECT_EQ(config.isBasic(), c.basic) << c.json;
        EXPECT_EQ(config.isClassic(), c.classic) << c.json;
        EXPECT_EQ(config.isModern(), c.modern) << c.json;
        EXPECT_EQ(config.getProductImageShape(), c.shape) << c.json;
    }
    EXPECT_EQ(toString(ProductImageShape::rectangle), QStringLiteral("ProductImageShape.rectangle"));
    EXPECT_EQ(toString(ProductImageShape::square), QStringLiteral("ProductImageShape.square"));
}

TEST(DesignConfig, NestedRecordsFillTheirDefaults) {
    // Empty nested records come back with every field filled: texts as empty strings and tapbar
    // order as 0. questionnaire's null email is dropped, leaving an empty object.
    const DesignConfig config = read(
        R"({"maps": {}, "category_schedule": {"lunch": {"from": "12:00"}}, "button_bar_settings": [{}],
            "questionnaire": {"email": null}, "tapbar_settings": [{}]})");
    EXPECT_EQ(
        config.toJson().dump(),
        R"({"button_bar_settings":[{"link":""}],"category_schedule":{"lunch":{"from":"12:00","to":""}},)"
        R"("maps":{"map_service":"","homescreen_map":"","map_style":"","api_key":"","yandex_web_api_key":""},)"
        R"("questionnaire":{},"tapbar_settings":[{"deeplink":"","icon":"","icon_active":"","order":0}]})");
}

TEST(TapBarSetting, OrderIsAWholeNumberOrZero) {
    struct Case {
        const char* order;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"3", 3},
        {"3.9", 3},
        {"-2.5", -2},
        {"null", 0},
        {"1e300", 0},
        {"-1e300", 0},
        {"18446744073709551615", 0},
    };
    // order is truncated toward zero (3.9 -> 3, -2.5 -> -2). null and values outside the int64
    // range (1e300, -1e300 and the uint64 maximum) read as 0.
    for (const Case& c : cases) {
        const Json json = {{"order", Json::parse(c.order)}};
        EXPECT_EQ(TapBarSetting::fromJson(JsonObjectReader(json)).order, c.expected) << c.order;
    }
}

TEST(DesignConfig, CopyWithReplacesOnlyTheSlotsPassed) {
    const DesignConfig config = read(
        R"({"preset": "basic", "design_config_basic": {"general": "#ff112233"},
            "design_config_classic": {"process": "#ffcd9800"}, "design_config_modern": {}})");

    // Resolving the one-key basic layer over the defaults gives a full variant, so the copy's
    // basic slot writes 25 keys while the source still writes 1.
    const DesignConfigBasic resolved =
        DesignConfigBasic::fromOptional(*config.designConfigBasic, DesignConfigBasic());
    // An empty std::optional<DesignConfigClassicOptional> clears the classic slot, while a plain
    // std::nullopt leaves the modern slot as it was.
    const DesignConfig copy =
        config.copyWith(resolved, std::optional<DesignConfigClassicOptional>(), std::nullopt);

    EXPECT_EQ(copy.preset, config.preset);
    EXPECT_EQ(copy.designConfigBasic->toJson(), resolved.toJson());  // every key of the resolved variant
    EXPECT_EQ(copy.designConfigBasic->toJson().size(), 25u);
    EXPECT_FALSE(copy.designConfigClassic);
    EXPECT_EQ(copy.designConfigModern, config.designConfigModern);
    EXPECT_EQ(config.designConfigBasic->toJson().size(), 1u);  // the original is unchanged
    EXPECT_EQ(config.copyWith(), config);
}
