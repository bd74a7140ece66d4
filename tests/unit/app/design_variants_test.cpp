/*
 * Tests the three design variants. Each resolved type (DesignConfigBasic, Classic, Modern) answers
 * its style and colour getters with defaults, and each matching ...Optional layer holds only the
 * keys it was given. fromOptional resolves a layer over a resolved object, and the light() and
 * dark() layers set every key, which expectVariant checks against per-variant tables. Other tests
 * cover key order and unknown keys in layers, the per-language style maps, and how
 * copyWithColorStyle and copyWithFontStyle map the global ColorStyles and FontStyles keys onto
 * each variant's own keys.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "app/libs/zarvin_core/models/design_config_basic.h"
#include "app/libs/zarvin_core/models/design_config_classic.h"
#include "app/libs/zarvin_core/models/design_config_modern.h"
#include "expect_read_error.h"

namespace {

// One row per colour getter: a member-function pointer called on a resolved variant, and the ARGB
// value it must return for the defaults and for the light and dark presets.
template <class Resolved>
struct ColourRow {
    const char* getter;
    const QColor& (Resolved::*get)() const;
    QRgb byDefault;
    QRgb light;
    QRgb dark;
};

template <class Resolved>
struct StyleRow {
    const char* getter;
    const TextStyle& (Resolved::*get)() const;
    const char* family;
    double size;
    std::optional<double> letterSpacing;
    double height;
    std::optional<double> weight;
    std::optional<double> width;
};

// The defaults, and the presets resolved over them, answer every getter with the table's values; the
// presets set every key (they resolve to themselves) and differ from the defaults in colours only.
template <class Resolved, class Layer>
void expectVariant(const std::vector<StyleRow<Resolved>>& styles,
                   const std::vector<ColourRow<Resolved>>& colours) {
    const Resolved defaults;
    const Resolved light = Resolved::fromOptional(Layer::light(), defaults);
    const Resolved dark = Resolved::fromOptional(Layer::dark(), defaults);
    EXPECT_EQ(Layer::light().toJson().size(), styles.size() + colours.size());  // no "languages"
    EXPECT_EQ(Layer::dark().toJson().size(), styles.size() + colours.size());
    // The resolved defaults write exactly one key more than the table has rows, so adding a getter
    // without a row, or a row without a key, changes the count.
    EXPECT_EQ(defaults.toJson().size(), styles.size() + colours.size() + 1);

    for (const auto& row : colours) {
        // .* calls the stored getter on each object, and streaming the getter name makes a failure
        // name its row.
        EXPECT_EQ((defaults.*row.get)().rgba(), row.byDefault) << row.getter;
        EXPECT_EQ((light.*row.get)().rgba(), row.light) << row.getter;
        EXPECT_EQ((dark.*row.get)().rgba(), row.dark) << row.getter;
    }
    for (const auto& row : styles) {
        const TextStyle& style = (defaults.*row.get)();
        EXPECT_EQ(style.fontFamily, QString::fromUtf8(row.family)) << row.getter;
        EXPECT_EQ(style.fontFamilyFallback, QStringList{QStringLiteral("Pragmatica")}) << row.getter;
        EXPECT_EQ(style.fontSize, row.size) << row.getter;
        EXPECT_EQ(style.letterSpacing, row.letterSpacing) << row.getter;
        EXPECT_EQ(style.height, row.height) << row.getter;
        // The expected axes are built in the order wght then wdth, holding only those the row
        // gives, so an unexpected extra axis fails the comparison.
        QList<FontVariation> axes;
        if (row.weight) axes.push_back({QStringLiteral("wght"), *row.weight});
        if (row.width) axes.push_back({QStringLiteral("wdth"), *row.width});
        EXPECT_EQ(style.fontVariations, axes) << row.getter;
        EXPECT_EQ((light.*row.get)(), style) << row.getter;
        EXPECT_EQ((dark.*row.get)(), style) << row.getter;
        // The percentage form of the spacing converts back to the same value.
        EXPECT_EQ(TextStyleConverter::fromJson(Json::parse(TextStyleConverter::toJson(style).dump())), style)
            << row.getter;
    }
}

// The keys whose values a global override changes when it sets every key it has.
template <class Layer, class Styles>
std::vector<std::string> keysReached(const Layer& layer, const Styles& styles) {
    // before and after are compared key by key in the layer's write order, so the result lists the
    // reached keys in that order. after.at(key) requires the copy to keep every key the layer
    // wrote.
    const Json before = layer.toJson();
    Json after;
    // if constexpr picks the copy method from the override type at compile time, so only the
    // branch for that Styles type needs to compile.
    if constexpr (std::is_same_v<Styles, ColorStyles>) {
        after = layer.copyWithColorStyle(styles).toJson();
    } else {
        after = layer.copyWithFontStyle(styles).toJson();
    }
    std::vector<std::string> changed;
    for (const auto& [key, value] : before.items()) {
        if (after.at(key) != value) changed.push_back(key);
    }
    return changed;
}

// Sets all 21 global colour keys to the same value, so every variant key an override maps onto
// changes, unless it already held that value.
ColorStyles everyColorStyle() {
    Json json = Json::object();
    for (const char* key : {"plain_1",
                            "plain_2",
                            "basic_1",
                            "basic_2",
                            "basic_3",
                            "dark_1",
                            "dark_2",
                            "general",
                            "secondary",
                            "tertiary",
                            "superdark",
                            "light",
                            "hint",
                            "error",
                            "success",
                            "active_order_color",
                            "order_complite",
                            "order_error",
                            "bottombar_background",
                            "bottombar_icon",
                            "flex_background"}) {
        json[key] = "#12345678";
    }
    return ColorStyles::fromJson(JsonObjectReader(json));
}

// Sets all seven global font keys to one minimal style with size 33 and its own family, so each
// key an override reaches is replaced by a different style.
FontStyles everyFontStyle() {
    const Json style = {{"size", 33}, {"font_family", "Override"}};
    Json json = Json::object();
    for (const char* key : {"small", "small_2", "medium", "name", "basic", "big", "title"}) json[key] = style;
    return FontStyles::fromJson(JsonObjectReader(json));
}

using Keys = std::vector<std::string>;

}  // namespace

TEST(DesignConfigBasic, DefaultsAndPresets) {
    using R = DesignConfigBasic;
    // Getter names follow the default colour, not what a preset returns; in the dark preset,
    // colorPlainFFFFFF gives 0xFF000000. In basic, the light preset differs from the defaults in
    // colorPlainFFFFFF alone, while dark changes most colours.
    expectVariant<R, DesignConfigBasicOptional>(
        {
            {"styleSmall12", &R::styleSmall12, "Pragmatica", 12, 0.48, 1.25, 450, 90},
            {"styleSmall14", &R::styleSmall14, "Pragmatica", 14, 0.24, 1.2142857142857142, 600, 80},
            {"styleGSmall2", &R::styleGSmall2, "Pragmatica", 16, 0.32, 1.125, 600, 80},
            {"styleMedium20", &R::styleMedium20, "Pragmatica", 20, 0.4, 1.0, 600, 80},
            {"styleName40", &R::styleName40, "Pragmatica", 40, -0.4, 0.875, 700, 50},
            {"styleBasic60", &R::styleBasic60, "Pragmatica", 60, -0.6, 0.8333333333333334, 700, 50},
            {"styleBig100", &R::styleBig100, "Pragmatica", 100, -2.0, 0.8, 700, 50},
        },
        {
            {"colorPlainFFFFFF", &R::colorPlainFFFFFF, 0xFFFFFFFF, 0xFFFEFEFE, 0xFF000000},
            {"colorPlain000000", &R::colorPlain000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF},
            {"colorBasicF8F8F8", &R::colorBasicF8F8F8, 0xFFF8F8F8, 0xFFF8F8F8, 0xFF202020},
            {"colorBasicD8D8D8", &R::colorBasicD8D8D8, 0xFFD8D8D8, 0xFFD8D8D8, 0xFF646464},
            {"color101010", &R::color101010, 0xFF101010, 0xFF101010, 0xFFF8F8F8},
            {"colorDark606060", &R::colorDark606060, 0xFF606060, 0xFF606060, 0xFF606060},
            {"colorSuperDark383838", &R::colorSuperDark383838, 0xFF383838, 0xFF383838, 0xFF383838},
            {"colorLight202020", &R::colorLight202020, 0xFF202020, 0xFF202020, 0xFFD8D8D8},
            {"colorGeneralFF1E1E", &R::colorGeneralFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF4040},
            {"colorGeneral008D42", &R::colorGeneral008D42, 0xFF008D42, 0xFF008D42, 0xFF008D42},
            {"colorSecondaryFEC001", &R::colorSecondaryFEC001, 0xFFFEC001, 0xFFFEC001, 0xFFD4A000},
            {"colorSecondaryFE9901", &R::colorSecondaryFE9901, 0xFFFE9901, 0xFFFE9901, 0xFFFE9901},
            {"colorGreen43AF00", &R::colorGreen43AF00, 0xFF43AF00, 0xFF43AF00, 0xFF43AF00},
            {"colorErrorFF1E1E", &R::colorErrorFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E},
            {"colorSuccess42AF00", &R::colorSuccess42AF00, 0xFF42AF00, 0xFF42AF00, 0xFF43AF00},
            {"colorHint", &R::colorHint, 0xFFFFF1DC, 0xFFFFF1DC, 0xFF505050},
            {"colorProcess", &R::colorProcess, 0xFFFEC001, 0xFFFEC001, 0xFFFEC001},
        });
}

TEST(DesignConfigClassic, DefaultsAndPresets) {
    using R = DesignConfigClassic;
    // Here styleBasic60 has size 50, and styleName50 and styleBig110 carry no axes. In classic,
    // the dark preset keeps every default colour while the light preset changes many of them, the
    // reverse of basic.
    expectVariant<R, DesignConfigClassicOptional>(
        {
            {"styleSmall12", &R::styleSmall12, "Pragmatica", 12, 0.48, 1.25, 550, 90},
            {"styleSmall14", &R::styleSmall14, "Pragmatica", 14, 0.42, 1.0714285714285714, 500, 90},
            {"styleMedium20", &R::styleMedium20, "Pragmatica", 20, 0.4, 1.0, 600, 80},
            {"styleName50", &R::styleName50, "Helsa Display", 50, -1.0, 1.0, std::nullopt, std::nullopt},
            {"styleBasic60", &R::styleBasic60, "Pragmatica", 50, -0.5, 1.0, 378, 65},
            {"styleBig110", &R::styleBig110, "Helsa Display", 110, -2.2, 0.8181818181818182, std::nullopt,
             std::nullopt},
            {"styleTitle70", &R::styleTitle70, "Helsa Display", 70, -1.4, 0.8571428571428571, 400, 60},
        },
        {
            {"colorBasicF8F8F8", &R::colorBasicF8F8F8, 0xFFF8F8F8, 0xFF080808, 0xFFF8F8F8},
            {"colorBasicD8D8D8", &R::colorBasicD8D8D8, 0xFFD8D8D8, 0xFF303030, 0xFFD8D8D8},
            {"colorBasic080808", &R::colorBasic080808, 0xFF080808, 0xFFF8F8F8, 0xFF080808},
            {"colorDark808080", &R::colorDark808080, 0xFF808080, 0xFF808080, 0xFF808080},
            {"colorDark686868", &R::colorDark686868, 0xFF686868, 0xFF686868, 0xFF686868},
            {"colorSuperDark303030", &R::colorSuperDark303030, 0xFF303030, 0xFFD8D8D8, 0xFF303030},
            {"colorPlain000000", &R::colorPlain000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000},
            {"colorGeneralD1B155", &R::colorGeneralD1B155, 0xFFD1B155, 0xFF977C2C, 0xFFD1B155},
            {"colorSecondary625225", &R::colorSecondary625225, 0xFF625225, 0xFF625225, 0xFF625225},
            {"colorTertiaryF4B500", &R::colorTertiaryF4B500, 0xFFF4B500, 0xFFF4B500, 0xFFF4B500},
            {"colorHintFFF1DC", &R::colorHintFFF1DC, 0xFFFFF1DC, 0xFFFCFCFC, 0xFFFFF1DC},
            {"colorErrorD15555", &R::colorErrorD15555, 0xFFD15555, 0xFFD15555, 0xFFD15555},
            {"colorSuccess51CF5E", &R::colorSuccess51CF5E, 0xFF51CF5E, 0xFF51CF5E, 0xFF51CF5E},
            {"colorProcess", &R::colorProcess, 0xFFFFDC60, 0xFFCD9800, 0xFFFFDC60},
        });
}

TEST(DesignConfigModern, DefaultsAndPresets) {
    using R = DesignConfigModern;
    // Modern has six styles, and styleName42 and styleBasic60 have absent, not zero, spacing. Its
    // light preset differs from the defaults only in colorProcess.
    expectVariant<R, DesignConfigModernOptional>(
        {
            {"styleSmall12", &R::styleSmall12, "Pragmatica", 12, 0.48, 1.25, 550, 90},
            {"styleSmall14", &R::styleSmall14, "Pragmatica", 14, 0.56, 1.0714285714285714, 650, 80},
            {"styleMedium20", &R::styleMedium20, "Pragmatica", 20, 0.8, 1.0, 650, 80},
            {"styleName42", &R::styleName42, "Pragmatica", 42, std::nullopt, 0.9523809523809523, 800, 60},
            {"styleBasic60", &R::styleBasic60, "Pragmatica", 60, std::nullopt, 0.8333333333333334, 800, 60},
            {"styleBig100", &R::styleBig100, "Pragmatica", 100, -1.0, 0.8, 760, 55},
        },
        {
            {"colorBasicF0F0F0", &R::colorBasicF0F0F0, 0xFFF0F0F0, 0xFFF0F0F0, 0xFF202020},
            {"colorBasicD0D0D0", &R::colorBasicD0D0D0, 0xFFD0D0D0, 0xFFD0D0D0, 0xFFD0D0D0},
            {"colorBasic202020", &R::colorBasic202020, 0xFF202020, 0xFF202020, 0xFFF0F0F0},
            {"colorPlain000000", &R::colorPlain000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF},
            {"colorGeneralFF6060", &R::colorGeneralFF6060, 0xFFFF6060, 0xFFFF6060, 0xFF490606},
            {"colorSecondaryFFDC60", &R::colorSecondaryFFDC60, 0xFFFFDC60, 0xFFFFDC60, 0xFFCB552A},
            {"colorTertiaryFFEEB1", &R::colorTertiaryFFEEB1, 0xFFFFEEB1, 0xFFFFEEB1, 0xFFFFEEB1},
            {"colorDark583030", &R::colorDark583030, 0xFF583030, 0xFF583030, 0xFFA34522},
            {"colorGreen00740C", &R::colorGreen00740C, 0xFF00740C, 0xFF00740C, 0xFF00740C},
            {"colorError7F0000", &R::colorError7F0000, 0xFF7F0000, 0xFF7F0000, 0xFFFF4343},
            {"colorSuccess027F00", &R::colorSuccess027F00, 0xFF027F00, 0xFF027F00, 0xFF037F00},
            {"colorProcess", &R::colorProcess, 0xFF5F4E11, 0xFFD8B845, 0xFFAB900A},
            {"colorHint", &R::colorHint, 0xFFFFF1DC, 0xFFFFF1DC, 0xFF981F1F},
        });
}

TEST(DesignVariants, StylesWithoutSpacingOrAxesAreWrittenSo) {
    // An absent spacing is written as null and reads back absent, so it never turns into 0.
    const Json name42 = TextStyleConverter::toJson(DesignConfigModern().styleName42());
    EXPECT_TRUE(name42.at("letter_spacing").is_null());
    EXPECT_FALSE(TextStyleConverter::fromJson(name42).letterSpacing);  // absent, not 0

    // Spacing is written back as a percentage: -1.0 px at size 50 is -1.0 * 100 / 50 = -2.0. A
    // style without axes writes no weight or width key.
    const Json name50 = TextStyleConverter::toJson(DesignConfigClassic().styleName50());
    EXPECT_EQ(name50.dump(),
              R"({"size":50.0,"height":1.0,"font_family":"Helsa Display","letter_spacing":-2.0})");
    EXPECT_FALSE(TextStyleConverter::toJson(DesignConfigClassic().styleBig110()).contains("weight"));
}

TEST(DesignVariants, LayerWritesStylesThenLanguagesThenColoursAndIgnoresUnknownKeys) {
    // The layer keeps only basic's own keys and drops title and tertiary. It writes small first,
    // then languages, then general, whatever order the input used.
    const auto layer = DesignConfigBasicOptional::fromJson(Json::parse(
        R"({"general": "#ff112233", "title": {"font_family": "X"}, "languages": {"ru": {"small": null}},
            "small": {"size": 10, "font_family": "Y"}, "tertiary": "#ff000000"})"));
    EXPECT_EQ(layer.toJson().dump(),
              R"({"small":{"size":10.0,"height":null,"font_family":"Y","letter_spacing":null},)"
              R"("languages":{"ru":{"small":null}},"general":"#ff112233"})");
    EXPECT_EQ(layer.className(), QStringLiteral("DesignConfigBasicOptional"));
    EXPECT_EQ(DesignConfigBasicOptional::fromJson(Json::object()).toJson().dump(), "{}");
}

TEST(DesignVariants, LanguagesHoldStyleObjectsOrNull) {
    // languages maps each language to style slots, kept in input order. A slot may be null, which
    // leaves it absent, and an empty language object is kept.
    const Json languages = Json::parse(
        R"({"languages": {"ru": {"small": null, "big": {"size": 80, "font_family": "Helsa Display"}}, "en": {}}})");
    const auto layer = DesignConfigClassicOptional::fromJson(languages);
    ASSERT_TRUE(layer.languages);
    ASSERT_EQ(layer.languages->size(), 2);
    EXPECT_EQ(layer.languages->at(0).first, QStringLiteral("ru"));
    EXPECT_FALSE(layer.languages->at(0).second.at(0).second);
    EXPECT_EQ(layer.languages->at(0).second.at(1).second->fontSize, 80.0);
    EXPECT_EQ(DesignConfigClassicOptional::fromJson(layer.toJson()).toJson(), layer.toJson());
    EXPECT_EQ(DesignConfigClassicOptional::fromJson(Json::parse(R"({"languages":{"ru":{"small":null}}})"))
                  .toJson()
                  .dump(),
              R"({"languages":{"ru":{"small":null}}})");

    // A language must be an object whose slots are style names only. A colour key inside it fails,
    // and a style there still needs a font_family.
    expectReadErrorsAt(
        [](const Json& json) { DesignConfigModernOptional::fromJson(json); },
        {
            {R"({"languages": {"ru": {"general": "#ff112233"}}})", "languages.ru.general"},
            {R"({"languages": {"ru": {"small": {"size": 12}}}})", "languages.ru.small.font_family"},
            {R"({"languages": {"ru": null}})", "languages.ru"},
            {R"({"languages": {"ru": []}})", "languages.ru"},
            {R"({"languages": []})", "languages"},
        });
}

TEST(DesignVariants, FromOptionalTakesTheLayerOverTheDefaults) {
    // fromOptional takes each key the layer sets and falls back to the given defaults for the
    // rest. The result has no languages because the layer gave none.
    const auto layer = DesignConfigBasicOptional::fromJson(Json::parse(R"({"general": "#ff112233"})"));
    const DesignConfigBasic resolved = DesignConfigBasic::fromOptional(layer, DesignConfigBasic());
    EXPECT_EQ(resolved.colorGeneralFF1E1E().rgba(), 0xFF112233u);
    EXPECT_TRUE(resolved.getLanguages().isEmpty());

    Json expected = DesignConfigBasic().toJson();
    expected["general"] = "#ff112233";
    EXPECT_EQ(resolved.toJson(), expected);
    EXPECT_EQ(resolved.className(), QStringLiteral("DesignConfigBasic"));

    // A resolved variant resolves to itself, whatever the defaults say; the layer keeps its languages.
    DesignConfigModern other;
    other.hint = QColor(Qt::red);
    const auto withLanguages =
        DesignConfigModernOptional::fromJson(Json::parse(R"({"languages": {"ru": {}}})"));
    // The inner call gives a full variant, so resolving it again over other keeps its own hint
    // rather than the red one. The ru language from the layer is carried through both calls.
    const DesignConfigModern modern = DesignConfigModern::fromOptional(
        DesignConfigModern::fromOptional(withLanguages, DesignConfigModern()), other);
    EXPECT_EQ(modern.colorHint().rgba(), 0xFFFFF1DCu);
    ASSERT_EQ(modern.getLanguages().size(), 1);
    EXPECT_EQ(modern.getLanguages().at(0).first, QStringLiteral("ru"));
}

TEST(DesignVariants, GlobalColourOverridesReachTheVariantsKeys) {
    const ColorStyles every = everyColorStyle();
    // Basic never reaches dark_2 or tertiary, and only basic has light. The global order,
    // bottom-bar, flex and active-order colours reach none of the three variants.
    EXPECT_EQ(keysReached(DesignConfigBasicOptional(DesignConfigBasic()), every),
              (Keys{"plain_1", "plain_2", "basic_1", "basic_2", "basic_3", "dark_1", "superdark", "light",
                    "general", "secondary", "error", "success", "hint"}));
    EXPECT_EQ(keysReached(DesignConfigClassicOptional(DesignConfigClassic()), every),
              (Keys{"basic_1", "basic_2", "basic_3", "dark_1", "dark_2", "superdark", "plain_1", "general",
                    "secondary", "tertiary", "hint", "error", "success"}));
    EXPECT_EQ(keysReached(DesignConfigModernOptional(DesignConfigModern()), every),
              (Keys{"basic_1", "basic_2", "basic_3", "plain_1", "general", "secondary", "tertiary", "dark_1",
                    "error", "success", "hint"}));
}

TEST(DesignVariants, GlobalFontOverridesReachTheVariantsKeys) {
    const FontStyles every = everyFontStyle();
    // Basic and modern reach the same six style keys; classic also reaches title.
    const Keys sixStyles = {"small", "small_2", "medium", "name", "basic", "big"};
    EXPECT_EQ(keysReached(DesignConfigBasicOptional(DesignConfigBasic()), every), sixStyles);
    EXPECT_EQ(keysReached(DesignConfigModernOptional(DesignConfigModern()), every), sixStyles);
    EXPECT_EQ(keysReached(DesignConfigClassicOptional(DesignConfigClassic()), every),
              (Keys{"small", "small_2", "medium", "name", "basic", "big", "title"}));
}

TEST(DesignVariants, CopyWithStylesGivesALayer) {
    const DesignConfigBasic basic;
    const Json before = basic.toJson();

    // Without overrides the values stay as they are, all of them.
    EXPECT_EQ(basic.copyWithColorStyle(std::nullopt).toJson(), before);
    EXPECT_EQ(basic.copyWithFontStyle(std::nullopt).toJson(), before);

    // Keys the variant does not have are dropped; the result is a layer.
    const ColorStyles foreign = ColorStyles::fromJson(
        JsonObjectReader(Json::parse(R"({"dark_2": "#ff000001", "tertiary": "#ff000002"})")));
    // dark_2 and tertiary have no basic key, so the copy keeps all its values. It comes back as a
    // layer type, not a resolved one.
    const DesignConfigBasicOptional copy = basic.copyWithColorStyle(foreign);
    EXPECT_EQ(copy.toJson(), before);
    EXPECT_EQ(copy.className(), QStringLiteral("DesignConfigBasicOptional"));

    // Only the keys the overrides set change; the others keep this object's values.
    const FontStyles title =
        FontStyles::fromJson(JsonObjectReader(Json::parse(R"({"title": {"size": 64, "font_family": "T"}})")));
    // The title override changes only classic's title slot, and resolving the copy returns the new
    // family. Modern has no title key, so the same override leaves it unchanged.
    const auto classic = DesignConfigClassic().copyWithFontStyle(title);
    EXPECT_EQ(classic.title->fontSize, 64.0);
    EXPECT_EQ(DesignConfigClassic::fromOptional(classic, DesignConfigClassic()).styleTitle70().fontFamily,
              QStringLiteral("T"));
    EXPECT_EQ(classic.small, DesignConfigClassic().small);
    EXPECT_EQ(DesignConfigModern().copyWithFontStyle(title).toJson(), DesignConfigModern().toJson());

    // A layer keeps its absent keys absent.
    const auto layer = DesignConfigModernOptional::fromJson(Json::parse(R"({"hint": "#ff000000"})"));
    const ColorStyles general = ColorStyles::fromJson(
        JsonObjectReader(Json::parse(R"({"general": "#ff00ff00", "hint": "#ff0000ff"})")));
    // The layer held only hint: the override adds general and overwrites hint. Keys the layer
    // lacked and the override did not set stay absent.
    EXPECT_EQ(layer.copyWithColorStyle(general).toJson().dump(),
              R"({"general":"#ff00ff00","hint":"#ff0000ff"})");
}
