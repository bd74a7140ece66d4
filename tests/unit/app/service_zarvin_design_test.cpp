/*
 * Unit tests for ServiceZarvinDesign, which builds the active design from the build configuration,
 * a preset override, a colour-theme override and the debug use-default flag. The free helpers such
 * as configSwitch, isBasic, getColorTheme and the scaling functions answer from that design. The
 * fixture registers the design services and a display scale, clears the static build-configuration
 * state and counts EventDesignUpdate posts, so each test can tell which changes notify. Tests
 * apply a design by storing a BuildConfig parsed from JSON and read results through the variant
 * getters and the console log cache. The last two suites check the loose boolean reader and the
 * link-joining helpers.
 */
#include "app/libs/zarvin_core/services/service_zarvin_design.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/libs/extensions/as_bool.h"
#include "app/libs/extensions/link_tools.h"
#include "app/libs/extensions/num_extensions.h"
#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/zarvin_core/models/design_converters.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/libs/zarvin_core/tools/zarvin_tools.h"
#include "app/models/events.h"
#include "app/services/service_display_scale.h"
#include "await.h"
#include "design_services.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"

namespace {

// A text style in JSON, used both as a layer value and, through testStyle, as the expected result.
const char* const kStyle =
    R"({"font_family": "Test Sans", "size": 30, "height": 1.2, "weight": 500, "width": 100})";

TextStyle testStyle() {
    return TextStyleConverter::fromJson(Json::parse(kStyle));
}

// Turns a 0xAARRGGBB constant into a QColor so expected colours read as hex.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

// The active variant's "small" style and "general" colour, by configSwitch.
TextStyle activeSmall() {
    return configSwitch([](const DesignConfigBasic& v) { return v.styleSmall12(); },
                        [](const DesignConfigClassic& v) { return v.styleSmall12(); },
                        [](const DesignConfigModern& v) { return v.styleSmall12(); });
}

QString activeVariant() {
    // Names the branch configSwitch takes, which shows the active variant even when the preset
    // names none.
    return configSwitch([](const DesignConfigBasic&) { return QStringLiteral("basic"); },
                        [](const DesignConfigClassic&) { return QStringLiteral("classic"); },
                        [](const DesignConfigModern&) { return QStringLiteral("modern"); });
}

class ServiceZarvinDesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        registerLogger(false);
        registerDesignServices();
        di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
        // The build configuration service keeps static state, so it is cleared here and again in
        // TearDown.
        ServiceZarvinBuildConfig::resetForTesting();
        // Every EventDesignUpdate posted on the bus increments events, which tests use to count
        // how many changes notified.
        updates = di.get<ToolsEventBus>()->subscribe<EventDesignUpdate>(
            [this](const EventDesignUpdate&) { ++events; });
    }
    void TearDown() override {
        // Teardown undoes SetUp in reverse: first the subscription, then the static build state,
        // then the container.
        updates.reset();
        ServiceZarvinBuildConfig::resetForTesting();
        di.reset();
    }

    ServiceZarvinDesign& design() { return *di.get<ServiceZarvinDesign>(); }
    const DesignConfig& config() { return design().designConfig(); }

    // Stores a build configuration whose general design is `json`.
    void applyDesign(const Json& json) {
        // Storing the build configuration rebuilds the design; tests read the result right after
        // this returns.
        BuildConfig build;
        build.generalConfig.config = DesignConfig::fromJson(json);
        di.get<ServiceZarvinBuildConfig>()->setBuildConfig(build);
    }
    void applyDesign(const char* json) { applyDesign(Json::parse(json)); }

    // Collects console lines containing the given text, so a test can count how often a step
    // logged.
    QStringList logLines(const QString& containing) const {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            if (entry.entry.message.contains(containing)) lines << entry.entry.message;
        }
        return lines;
    }

    int events = 0;
    std::shared_ptr<EventBusSubscriber<EventDesignUpdate>> updates;
};

}  // namespace

TEST_F(ServiceZarvinDesignTest, BeforeAnyConfigurationEverySwitchAnswersForTheBasicDefaults) {
    // With no build configuration yet, every helper answers for the built-in basic defaults in the
    // light theme, and nothing is posted.
    EXPECT_EQ(activeVariant(), "basic");
    EXPECT_TRUE(isBasic());
    EXPECT_FALSE(isModern());
    EXPECT_EQ(getColorTheme(), ColorTheme::light);
    EXPECT_TRUE(isLight());
    EXPECT_FALSE(isDark());
    EXPECT_EQ(dividerSize(), 1.0);
    EXPECT_EQ(designedAsset(), "assets/basic/image_promo.png");
    EXPECT_EQ(activeSmall(), DesignConfigBasic().styleSmall12());
    // The built-in default, not the light preset (which has FEFEFE).
    EXPECT_EQ(design().basicVariant().colorPlainFFFFFF(), argb(0xFFFFFFFF));
    // onlyBasic and onlyModern return the lambda's value only when that variant is active, and an
    // empty optional otherwise.
    EXPECT_EQ(onlyBasic([](const DesignConfigBasic& v) { return v.colorGeneralFF1E1E(); }), argb(0xFFFF1E1E));
    EXPECT_FALSE(onlyModern([](const DesignConfigModern& v) { return v.colorGeneralFF6060(); }).has_value());
    // Upper-casing by default is on before any configuration.
    EXPECT_EQ(UpperCaseExtension::toUpperCaseIfDefault(QStringLiteral("итого")), "ИТОГО");
    EXPECT_EQ(events, 0);
}

TEST_F(ServiceZarvinDesignTest, AChipBeforeAnyConfigurationBuildsFromTheDefaultLayers) {
    // Choosing a preset before any build configuration still rebuilds from the default layers,
    // posts one event and logs once that there is no build configuration.
    design().setDesignConfigType(QStringLiteral("modern"));
    EXPECT_TRUE(isModern());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(design().modernVariant().colorGeneralFF6060(), argb(0xFFFF6060));
    EXPECT_EQ(logLines("нет конфигурации сборки").size(), 1);
}

TEST_F(ServiceZarvinDesignTest, ClassicWithoutAThemeResolvesOverItsDarkPreset) {
    // With no theme, classic becomes dark, with a 1.5 divider and its own asset path, and only the
    // classic variant takes dark colours.
    applyDesign(R"({"preset": "classic"})");
    EXPECT_EQ(activeVariant(), "classic");
    EXPECT_TRUE(isDark());
    EXPECT_EQ(dividerSize(), 1.5);
    EXPECT_EQ(designedAsset(), "assets/classic/image_promo.png");
    EXPECT_EQ(design().classicVariant().colorBasic080808(), argb(0xFF080808));  // dark preset
    EXPECT_EQ(design().basicVariant().colorPlainFFFFFF(), argb(0xFFFEFEFE));    // light preset
    EXPECT_EQ(design().modernVariant().colorProcess(), argb(0xFFD8B845));       // light preset
    EXPECT_EQ(events, 0);  // a configuration applied posts nothing
}

TEST_F(ServiceZarvinDesignTest, ThemesChooseThePresetsOfAllThreeVariants) {
    // Only dark and light choose the presets of all three variants. Any other theme, such as blue,
    // leaves classic on its dark preset and the others on light, with the theme following the
    // preset. The override from setDesignConfigColor beats the configuration's color_theme, as the
    // light-over-dark row shows.
    const struct {
        const char* design;
        std::optional<QString> themeOverride;
        QRgb basicPlain1, classicBasic3, modernProcess;
        ColorTheme theme;
    } cases[] = {
        // clang-format off
        {R"({"preset": "classic", "color_theme": "blue"})", {}, 0xFFFEFEFE, 0xFF080808, 0xFFD8B845, ColorTheme::dark},
        {R"({"preset": "basic", "color_theme": "blue"})", {}, 0xFFFEFEFE, 0xFF080808, 0xFFD8B845, ColorTheme::light},
        {R"({"preset": "basic", "color_theme": "dark"})", {}, 0xFF000000, 0xFF080808, 0xFFAB900A, ColorTheme::dark},
        {R"({"preset": "classic", "color_theme": "light"})", {}, 0xFFFEFEFE, 0xFFF8F8F8, 0xFFD8B845, ColorTheme::light},
        {R"({"preset": "basic"})", QStringLiteral("dark"), 0xFF000000, 0xFF080808, 0xFFAB900A, ColorTheme::dark},
        {R"({"preset": "classic", "color_theme": "dark"})", QStringLiteral("light"), 0xFFFEFEFE, 0xFFF8F8F8, 0xFFD8B845, ColorTheme::light},
        {R"({"preset": "modern"})", QStringLiteral("blue"), 0xFFFEFEFE, 0xFF080808, 0xFFD8B845, ColorTheme::light},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design);
        // The override is set before each apply, and an empty one clears whatever the previous row
        // left.
        design().setDesignConfigColor(c.themeOverride);
        applyDesign(c.design);
        EXPECT_EQ(design().basicVariant().colorPlainFFFFFF(), argb(c.basicPlain1));
        EXPECT_EQ(design().classicVariant().colorBasic080808(), argb(c.classicBasic3));
        EXPECT_EQ(design().modernVariant().colorProcess(), argb(c.modernProcess));
        EXPECT_EQ(getColorTheme(), c.theme);
    }
}

TEST_F(ServiceZarvinDesignTest, ThePresetOverrideWinsOverTheConfigurationWithOneEventPerChange) {
    // setDesignConfigType rebuilds at once and posts one event, and the override also wins over
    // configurations applied later, which post nothing. Clearing it with nullopt rebuilds back to
    // the configured classic preset and posts the second event.
    applyDesign(R"({"preset": "classic"})");
    design().setDesignConfigType(QStringLiteral("modern"));
    EXPECT_TRUE(isModern());
    EXPECT_EQ(config().preset, "modern");
    EXPECT_EQ(design().presetOverride(), "modern");
    EXPECT_EQ(events, 1);
    // The override holds for later rebuilds.
    applyDesign(R"({"preset": "classic"})");
    EXPECT_TRUE(isModern());
    EXPECT_EQ(events, 1);
    design().setDesignConfigType(std::nullopt);
    EXPECT_EQ(activeVariant(), "classic");
    EXPECT_EQ(events, 2);
}

TEST_F(ServiceZarvinDesignTest, UseDefaultIgnoresTheGeneralDesign) {
    // With use-default on, a reapplied configuration is ignored: the preset falls back to basic,
    // basic and modern keep their built-in colours and colorStyles is absent, yet the preset
    // override still applies.
    const char* general = R"({"preset": "modern", "color_styles": {"general": "#123456"},
                              "design_config_basic": {"general": "#abcdef"}})";
    applyDesign(general);
    EXPECT_EQ(design().modernVariant().colorGeneralFF6060(), QColor(0x12, 0x34, 0x56));
    di.get<ServiceZarvinDebug>()->setUseDefaultConfig(true);
    applyDesign(general);
    EXPECT_EQ(config().preset, "basic");
    EXPECT_EQ(design().basicVariant().colorGeneralFF1E1E(), argb(0xFFFF1E1E));
    EXPECT_EQ(design().modernVariant().colorGeneralFF6060(), argb(0xFFFF6060));
    EXPECT_FALSE(config().colorStyles.has_value());
    // The overrides still count.
    design().setDesignConfigType(QStringLiteral("classic"));
    EXPECT_EQ(activeVariant(), "classic");
}

TEST_F(ServiceZarvinDesignTest, LayersMergeShallowlyTheFirstHolderWinning) {
    // _mergeMaps merges top-level keys only, and the first layer holding a key wins even when its
    // value is null. Here a stays null, b keeps only x, c comes from the second layer and d from
    // the third. An empty list merges to an empty object.
    const Json merged = ServiceZarvinDesign::_mergeMaps({Json::parse(R"({"a": null, "b": {"x": 1}})"),
                                                         Json::parse(R"({"a": 1, "b": {"y": 2}, "c": 3})"),
                                                         Json::parse(R"({"c": 4, "d": 5})")});
    EXPECT_EQ(merged.dump(), R"({"a":null,"b":{"x":1},"c":3,"d":5})");
    EXPECT_EQ(ServiceZarvinDesign::_mergeMaps({}).dump(), "{}");

    // A general variant object wins whole over the default layer's empty one.
    applyDesign(Json{{"design_config_basic", {{"small", Json::parse(kStyle)}}}});
    EXPECT_EQ(design().basicVariant().styleSmall12(), testStyle());
    // Keys missing from the winning object still come from the variant's built-in defaults.
    EXPECT_EQ(design().basicVariant().styleMedium20(), DesignConfigBasic().styleMedium20());
}

TEST_F(ServiceZarvinDesignTest, RussianOverridesReplaceAVariantKeyWithOneLogLine) {
    // A ru entry under a variant's languages replaces that key in the variant, here small in
    // classic, and leaves its other styles at the defaults.
    applyDesign(Json{{"preset", "classic"},
                     {"design_config_classic", {{"languages", {{"ru", {{"small", Json::parse(kStyle)}}}}}}}});
    EXPECT_EQ(activeSmall(), testStyle());
    EXPECT_EQ(design().classicVariant().styleSmall14(), DesignConfigClassic().styleSmall14());
    const QStringList replaced = logLines(QStringLiteral("Замена key["));
    ASSERT_EQ(replaced.size(), 1) << replaced.join('\n').toStdString();
    const QString written = QString::fromStdString(TextStyleConverter::toJson(testStyle()).dump());
    // The replacement line shows the key, the old value as null and the new value as the style
    // written back to JSON.
    EXPECT_EQ(replaced[0],
              "[ServiceZarvinDesign.createDesignConfig] Замена key[small]     [null] -> [" + written + "]");
    EXPECT_EQ(logLines(QStringLiteral("[ServiceZarvinDesign.createDesignConfig] languageCode[ru]")).size(),
              1);
    // Overrides are logged once per variant, and only the classic one, second of three, carries
    // the ru replacement.
    const QStringList overrides =
        logLines(QStringLiteral("[ServiceZarvinDesign.createDesignConfig] overrides["));
    EXPECT_EQ(overrides,
              QStringList({"[ServiceZarvinDesign.createDesignConfig] overrides[{}]",
                           "[ServiceZarvinDesign.createDesignConfig] overrides[{\"small\":" + written + "}]",
                           "[ServiceZarvinDesign.createDesignConfig] overrides[{}]"}));
}

TEST_F(ServiceZarvinDesignTest, ANonObjectRussianOverrideKeepsThePreviousDesign) {
    // A ru override that is not an object makes initFromFile return false with one error line,
    // while the modern design applied earlier stays active.
    applyDesign(R"({"preset": "modern"})");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("build_config.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"general_config": {"config": {"preset": "classic",
                   "design_config_classic": {"languages": {"ru": "крупно"}}}}})");
    file.close();
    // assetPath is pointed at the temporary file holding that build configuration.
    ServiceZarvinBuildConfig::assetPath = file.fileName();
    EXPECT_FALSE(awaitTask(di.get<ServiceZarvinBuildConfig>()->initFromFile()));
    EXPECT_TRUE(isModern());
    EXPECT_EQ(logLines(QStringLiteral("[ServiceZarvinBuildConfig.initFromFile] Ошибка")).size(), 1);
}

TEST_F(ServiceZarvinDesignTest, AFailedRebuildFromAChipKeepsTheDesignAndPostsNothing) {
    applyDesign(R"({"preset": "classic"})");
    // Without the debug service the rebuild fails, so the design stays classic, no event is posted
    // and the failure is logged once.
    di.unregister<ServiceZarvinDebug>();  // the use-default flag cannot be read
    design().setDesignConfigType(QStringLiteral("modern"));
    EXPECT_EQ(activeVariant(), "classic");
    EXPECT_EQ(events, 0);
    EXPECT_EQ(logLines(QStringLiteral("[ServiceZarvinDesign.rebuildAndNotify] пересборка не удалась")).size(),
              1);
}

TEST_F(ServiceZarvinDesignTest, FontAndColourStylesFollowTheActiveVariant) {
    // font_styles and color_styles apply only to the active variant. With basic active they change
    // basic, and after switching to classic they move to classic while basic returns to its
    // defaults.
    applyDesign(Json{{"preset", "basic"},
                     {"font_styles", {{"small", Json::parse(kStyle)}}},
                     {"color_styles", {{"general", "#123456"}}}});
    EXPECT_EQ(design().basicVariant().styleSmall12(), testStyle());
    EXPECT_EQ(design().basicVariant().colorGeneralFF1E1E(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(design().classicVariant().styleSmall12(), DesignConfigClassic().styleSmall12());
    EXPECT_EQ(design().classicVariant().colorGeneralD1B155(), argb(0xFFD1B155));

    design().setDesignConfigType(QStringLiteral("classic"));
    EXPECT_EQ(activeSmall(), testStyle());
    EXPECT_EQ(design().classicVariant().colorGeneralD1B155(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(design().basicVariant().styleSmall12(), DesignConfigBasic().styleSmall12());
    EXPECT_EQ(design().basicVariant().colorGeneralFF1E1E(), argb(0xFFFF1E1E));
}

TEST_F(ServiceZarvinDesignTest, APresetNamingNoVariantIsBasicWithoutStyles) {
    // An unknown preset makes configSwitch and onlyBasic take the basic branch, yet isBasic and
    // isModern are both false, and font_styles reach no variant.
    applyDesign(Json{{"preset", "other"}, {"font_styles", {{"small", Json::parse(kStyle)}}}});
    EXPECT_EQ(activeVariant(), "basic");
    EXPECT_FALSE(isBasic());
    EXPECT_FALSE(isModern());
    EXPECT_EQ(getColorTheme(), ColorTheme::light);
    EXPECT_EQ(dividerSize(), 1.0);
    EXPECT_TRUE(onlyBasic([](const DesignConfigBasic&) { return 1; }).has_value());
    EXPECT_EQ(activeSmall(), DesignConfigBasic().styleSmall12());
    EXPECT_EQ(design().classicVariant().styleSmall12(), DesignConfigClassic().styleSmall12());
    EXPECT_EQ(design().modernVariant().styleSmall12(), DesignConfigModern().styleSmall12());
}

TEST_F(ServiceZarvinDesignTest, ResultLinesMaskTheSecrets) {
    // The two result lines, one from createDesignConfig and one from onBuildConfigUpdate, replace
    // the four secret values with "***", while the configuration keeps the real ones.
    applyDesign(R"({"preset": "basic", "app_metrica_key": "metrica-7", "click_house_password": "house-9",
                    "maps": {"api_key": "maps-3", "yandex_web_api_key": "web-5"}})");
    const QStringList results = logLines(QStringLiteral("результат "));
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[0].startsWith("[ServiceZarvinDesign.createDesignConfig] результат {"));
    EXPECT_TRUE(results[1].startsWith("[ServiceZarvinDesign.onBuildConfigUpdate] результат {"));
    for (const QString& line : results) {
        for (const char* secret : {"metrica-7", "house-9", "maps-3", "web-5"})
            EXPECT_FALSE(line.contains(secret));
        EXPECT_EQ(line.count(QStringLiteral("\"***\"")), 4) << line.toStdString();
    }
    EXPECT_EQ(config().appMetricaKey, "metrica-7");  // masked in the log only
}

TEST_F(ServiceZarvinDesignTest, SizesAndTextStylesFollowTheDisplayScale) {
    // With caps set to no, upper-casing by default is off, as the last check shows.
    applyDesign(R"({"preset": "modern", "caps": "no"})");
    di.get<ServiceDisplayScale>()->init(QSizeF(2048, 1152));  // 2 wide, 1.5 high, fonts 1.5
    EXPECT_EQ(NumExtensions::w(10), 20);
    EXPECT_EQ(NumExtensions::h(10), 15);
    EXPECT_EQ(NumExtensions::f(10), 15);
    // allDynamic puts the width factor on left and right and the height factor on top and bottom.
    EXPECT_EQ(allDynamic(10), QMarginsF(20, 15, 20, 15));
    // textSwitch scales the chosen style's font size by the font factor, so modern's medium 20
    // becomes 30, and it leaves line height alone.
    const TextStyle scaled = textSwitch([](const DesignConfigBasic& v) { return v.styleSmall12(); },
                                        [](const DesignConfigClassic& v) { return v.styleSmall12(); },
                                        [](const DesignConfigModern& v) { return v.styleMedium20(); });
    EXPECT_EQ(scaled.fontSize, 30);
    EXPECT_EQ(scaled.height, DesignConfigModern().styleMedium20().height);
    // A style without a size gets 21, which is 14 scaled by 1.5.
    TextStyle sizeless = testStyle();
    sizeless.fontSize.reset();
    EXPECT_EQ(textSwitch([&](const DesignConfigBasic&) { return sizeless; },
                         [&](const DesignConfigClassic&) { return sizeless; },
                         [&](const DesignConfigModern&) { return sizeless; })
                  .fontSize,
              21);
    EXPECT_EQ(UpperCaseExtension::toUpperCaseIfDefault(QStringLiteral("итого")), "итого");
}

// asBool accepts JSON booleans, the strings true, yes, on, 1, false, no, off and 0 in any letter
// case, and the numbers exactly 1 or 0. Padded strings, other numbers, arrays, objects and null
// give an empty optional.
TEST(AsBool, ReadsLooseBooleans) {
    const struct {
        const char* json;
        std::optional<bool> expected;
    } cases[] = {
        {"null", std::nullopt},
        {"true", true},
        {"false", false},
        {R"("TRUE")", true},
        {R"("Yes")", true},
        {R"("on")", true},
        {R"("1")", true},
        {R"("Off")", false},
        {R"("no")", false},
        {R"("0")", false},
        {R"(" true")", std::nullopt},
        {R"("maybe")", std::nullopt},
        {"1", true},
        {"1.0", true},
        {"0", false},
        {"0.0", false},
        {"2", std::nullopt},
        {"0.5", std::nullopt},
        {"[]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(asBool(Json::parse(c.json)), c.expected) << c.json;
}

TEST(UseGlobalLinkIfNeed, TheApplicationsJoiningKeepsOneSlashTheConfigurationToolsKeepTwo) {
    const struct {
        const char *link, *base, *application, *configuration;
    } cases[] = {
        {"/img/a.png", "https://host/", "https://host/img/a.png", "https://host//img/a.png"},
        {"img/a.png", "https://host/", "https://host/img/a.png", "https://host/img/a.png"},
        {"/img/a.png", "https://host", "https://host/img/a.png", "https://host/img/a.png"},
        {"HTTPS://cdn/a.png", "https://host/", "HTTPS://cdn/a.png", "HTTPS://cdn/a.png"},
        {"", "https://host/", "", ""},
        {"//img", "https://host/", "https://host//img", "https://host//img"},
        {"a.png", "https:///", "https://a.png", "https://a.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(LinkTools::useGlobalLinkIfNeed(c.link, c.base), c.application);
        EXPECT_EQ(ZarvinSdk::useGlobalLinkIfNeed(c.link, c.base), c.configuration);
    }
}
