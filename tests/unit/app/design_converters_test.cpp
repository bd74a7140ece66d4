/*
 * Tests the JSON converters used by the design model. Colours are hexadecimal texts with or
 * without "#". Doubles are read from numbers or numeric texts, with anything unreadable or
 * non-finite read as absent. In a text style, the family is cut from a font file path and the
 * letter spacing is stored as a percentage of the size. The last test turns a TextStyle into the
 * font, pixel size, line height and spacing that TextStyleValue::of hands to the views.
 */
#include "app/libs/zarvin_core/models/design_converters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/singletons/text_style_value.h"
#include "expect_read_error.h"

namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

TextStyle readStyle(const char* json) {
    return TextStyleConverter::fromJson(parse(json));
}

std::string writeStyle(const TextStyle& style) {
    return TextStyleConverter::toJson(style).dump();
}

}  // namespace

TEST(ColorConverterNullable, ReadsColourTexts) {
    struct Case {
        const char* text;
        QRgb argb;
    };
    const Case cases[] = {
        {"#FF1E1E", 0xFFFF1E1E},    // six digits get an opaque alpha, with or without "#"
        {"ff1e1e", 0xFFFF1E1E},     //
        {"#1e1e1e", 0xFF1E1E1E},    //
        {"#80ffffff", 0x80FFFFFF},  // eight digits carry their alpha
        {"801e1e1e", 0x801E1E1E},   //
        {"#fff", 0x00000FFF},       // other lengths get no alpha: fully transparent
    };
    for (const Case& c : cases) {
        const auto color = ColorConverterNullable::fromJson(Json(c.text));
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->rgba(), c.argb) << c.text;
    }
    EXPECT_FALSE(ColorConverterNullable::fromJson(Json(nullptr)));
}

TEST(ColorConverterNullable, RejectsTextsThatAreNotHexadecimalAndValuesThatAreNotTexts) {
    // Each value must throw a read error at the "general" path: a 0x prefix, non-hex digits, an
    // empty text, a bare "#", an inner space, and every value that is not a text.
    for (const char* json : {R"("0x1e1e1e")", R"("zz")", R"("")", R"("#")", R"("#ff 1e1e")", "12", "true",
                             "{}", R"(["#fff"])"}) {
        expectReadErrorAt(
            [](const Json& value) { ColorConverterNullable::fromJson(value, JsonPath().child("general")); },
            json, "general");
    }
}

TEST(ColorConverterNullable, WritesEightLowerCaseDigits) {
    // Colours are written as "#" plus eight lower-case digits, alpha first, whatever length they
    // were read from. For example, 0x00000FFF read from "#fff" writes "#00000fff".
    EXPECT_EQ(ColorConverterNullable::toJson(QColor(Qt::white)), "#ffffffff");
    EXPECT_EQ(ColorConverterNullable::toJson(QColor::fromRgba(0x00000FFF)), "#00000fff");
    EXPECT_EQ(ColorConverterNullable::toJson(QColor::fromRgba(0xFFFF1E1E)), "#ffff1e1e");
    EXPECT_TRUE(ColorConverterNullable::toJson(std::nullopt).is_null());
}

TEST(DoubleNullableStringConverter, ReadsNumbersAndNumericTexts) {
    // Spaces anywhere in a numeric text are ignored (" 1 2 " reads as 12), and exponent form such
    // as 1.2e1 is accepted.
    for (const char* json : {"12", R"("12")", R"(" 1 2 ")", "12.0", "1.2e1"}) {
        EXPECT_EQ(DoubleNullableStringConverter::fromJson(parse(json)), 12.0) << json;
    }
    EXPECT_EQ(DoubleNullableStringConverter::fromJson(parse(R"("-0.5")")), -0.5);
}

TEST(DoubleNullableStringConverter, UnreadableAndNonFiniteValuesAreAbsent) {
    // None of these throw. A unit suffix, non-number kinds, null, an empty text, NaN and infinity
    // texts, and 1e400 (beyond double range) all read as absent.
    for (const char* json : {R"("12px")", "true", "{}", "[12]", "null", R"("")", R"("NaN")", R"("nan")",
                             R"("inf")", R"("-inf")", R"("1e400")"}) {
        EXPECT_FALSE(DoubleNullableStringConverter::fromJson(parse(json))) << json;
    }
}

TEST(DoubleNullableStringConverter, WritesNonFiniteNumbersAsNull) {
    EXPECT_EQ(DoubleNullableStringConverter::toJson(12.0).dump(), "12.0");
    EXPECT_TRUE(DoubleNullableStringConverter::toJson(std::numeric_limits<double>::quiet_NaN()).is_null());
    EXPECT_TRUE(DoubleNullableStringConverter::toJson(std::numeric_limits<double>::infinity()).is_null());
    EXPECT_TRUE(DoubleNullableStringConverter::toJson(std::nullopt).is_null());
}

TEST(TextStyleConverter, WorkedExampleRoundTripsWithKeysInWritingOrder) {
    const TextStyle style = readStyle(
        R"({"size": 12, "letter_spacing": 4, "weight": 450, "width": 90, "height": 1.25,
            "font_family": "assets/fonts/Pragmatica.ttf"})");
    EXPECT_EQ(style.fontFamily, QStringLiteral("Pragmatica"));
    EXPECT_EQ(style.fontFamilyFallback, QStringList{QStringLiteral("Pragmatica")});
    EXPECT_EQ(style.fontSize, 12.0);
    EXPECT_EQ(style.letterSpacing, 0.48);  // 12 * 4 / 100, in that order
    EXPECT_EQ(style.height, 1.25);
    const QList<FontVariation> axes = {{QStringLiteral("wght"), 450}, {QStringLiteral("wdth"), 90}};
    EXPECT_EQ(style.fontVariations, axes);

    // Keys are written as size, height, font_family, letter_spacing, then weight and width. The
    // family loses its path and extension, and the spacing returns to its percentage: 0.48 * 100 /
    // 12 = 4.0.
    EXPECT_EQ(writeStyle(style),
              R"({"size":12.0,"height":1.25,"font_family":"Pragmatica","letter_spacing":4.0,)"
              R"("weight":450.0,"width":90.0})");
}

TEST(TextStyleConverter, FamilyKeepsTheFileNameWithoutExtensions) {
    struct Case {
        const char* given;
        const char* family;
    };
    // The family is the text after the last "/" and before the first "." that follows it, so a
    // trailing slash or a leading dot leaves an empty family.
    const Case cases[] = {
        {"assets/fonts/Helsa Display.otf", "Helsa Display"},
        {"Pragmatica.Regular", "Pragmatica"},
        {"Pragmatica", "Pragmatica"},
        {"a.b/fonts/c.d.ttf", "c"},  // the last "/" first, then the first "."
        {"fonts/", ""},
        {".hidden", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Json json = {{"font_family", c.given}};
        EXPECT_EQ(TextStyleConverter::fromJson(json).fontFamily, QString::fromUtf8(c.family)) << c.given;
    }
}

TEST(TextStyleConverter, LetterSpacingNeedsASizeToBeReadOrWritten) {
    // Without a size the percentage cannot become pixels, so the spacing reads as absent. size,
    // height and letter_spacing are then all written as null.
    const TextStyle noSize = readStyle(R"({"letter_spacing": 4, "font_family": "X"})");
    EXPECT_FALSE(noSize.fontSize);
    EXPECT_FALSE(noSize.letterSpacing);
    EXPECT_EQ(writeStyle(noSize), R"({"size":null,"height":null,"font_family":"X","letter_spacing":null})");

    // At size 0 the percentage has no value: the spacing is absent rather than a NaN in the document.
    const TextStyle zeroSize = readStyle(R"({"size": 0, "letter_spacing": 4, "font_family": "X"})");
    EXPECT_EQ(zeroSize.fontSize, 0.0);
    EXPECT_FALSE(zeroSize.letterSpacing);

    // A spacing set by hand on a zero-size style is still written as null, so the written document
    // reads back equal to zeroSize.
    TextStyle built = zeroSize;
    built.letterSpacing = 1.0;
    const Json written = TextStyleConverter::toJson(built);
    EXPECT_TRUE(written["letter_spacing"].is_null());
    EXPECT_EQ(TextStyleConverter::fromJson(Json::parse(written.dump())), zeroSize);
}

TEST(TextStyleConverter, UnreadableNumbersAreAbsentAndAxesFollowWhatWasGiven) {
    // Each numeric key is read on its own: "12px" drops the size, " 1.5" keeps the height, a NaN
    // weight adds no wght axis, and "75" adds only wdth.
    const TextStyle style = readStyle(
        R"({"size": "12px", "height": " 1.5", "weight": "NaN", "width": "75", "font_family": "X"})");
    EXPECT_FALSE(style.fontSize);
    EXPECT_EQ(style.height, 1.5);
    const QList<FontVariation> axes = {{QStringLiteral("wdth"), 75}};
    EXPECT_EQ(style.fontVariations, axes);
    EXPECT_EQ(writeStyle(style),
              R"({"size":null,"height":1.5,"font_family":"X","letter_spacing":null,"width":75.0})");
}

TEST(TextStyleConverter, LastAxisOfATagIsWritten) {
    TextStyle style;
    style.fontFamily = QStringLiteral("X");
    // wght appears twice here; the writer keeps the later value, 500, and wdth keeps its only
    // value, 80.
    style.fontVariations = {
        {QStringLiteral("wght"), 300}, {QStringLiteral("wdth"), 80}, {QStringLiteral("wght"), 500}};
    const Json json = TextStyleConverter::toJson(style);
    EXPECT_EQ(json["weight"], 500.0);
    EXPECT_EQ(json["width"], 80.0);
}

TEST(TextStyleConverter, RejectsAStyleWithoutAFamilyAndValuesThatAreNotObjects) {
    // A style needs a text font_family, so a missing, null or numeric family fails at
    // small.font_family. A value that is not an object fails at small itself, while JSON null
    // reads as an absent style.
    expectReadErrorsAt(
        [](const Json& value) { TextStyleConverterNullable::fromJson(value, JsonPath().child("small")); },
        {
            {R"({"size": 12})", "small.font_family"},
            {R"({"size": 12, "font_family": null})", "small.font_family"},
            {R"({"font_family": 5})", "small.font_family"},
            {R"("Pragmatica")", "small"},
            {"[]", "small"},
        });
    EXPECT_FALSE(TextStyleConverterNullable::fromJson(Json(nullptr)));
    EXPECT_TRUE(TextStyleConverterNullable::toJson(std::nullopt).is_null());
}

TEST(TextStyleValue, ReadsAStyleAsTheTextsDrawIt) {
    const auto style = [](std::optional<double> size, std::optional<double> height, QString family,
                          QStringList fallback, QList<FontVariation> axes, std::optional<double> spacing) {
        TextStyle s;
        s.fontSize = size;
        s.height = height;
        s.fontFamily = std::move(family);
        s.fontFamilyFallback = std::move(fallback);
        s.fontVariations = std::move(axes);
        s.letterSpacing = spacing;
        return s;
    };
    const QList<FontVariation> weightAndWidth{{"wght", 550}, {"wdth", 90}};
    struct Case {
        const char* name;
        TextStyle style;
        QStringList families;
        int fontPixels;
        double pixelSize;
        double lineHeight;
        int lineHeightMode;  // Text.ProportionalHeight 0, Text.FixedHeight 1
        int weight;
        int stretch;
        double letterSpacing;
    };
    // The first case uses family then fallback, a fixed line height of 1.2 * 20 = 24 px, and the
    // axes as weight and stretch. The second gets QFont's default families, 14 px and a
    // proportional height of 1.0. In the third, pixelSize keeps 12.6 while the QFont rounds to 13.
    // The fourth gives 1 font pixel and a line height of 2 * 0.2 = 0.4, with axes clamped (wght
    // 5000 -> 1000, wdth 0 -> 1) and the later wght winning.
    const Case cases[] = {
        {"whole",
         style(20, 1.2, "Helsa Display", {"Pragmatica"}, weightAndWidth, 0.4),
         {"Helsa Display", "Pragmatica"},
         20,
         20,
         24,
         1,
         550,
         90,
         0.4},
        {"empty: the default family, 14 px, proportional 1.0", style({}, {}, "", {}, {}, {}),
         QFont().families(), 14, 14, 1.0, 0, QFont::Normal, QFont::AnyStretch, 0},
        {"fallback alone, rounded size",
         style(12.6, {}, "", {"Pragmatica"}, {}, {}),
         {"Pragmatica"},
         13,
         12.6,
         1.0,
         0,
         QFont::Normal,
         QFont::AnyStretch,
         0},
        {"tiny size, axes clamped, last axis counts",
         style(0.2, 2, "A", {}, {{"wght", 300}, {"wght", 5000}, {"wdth", 0}}, {}),
         {"A"},
         1,
         0.2,
         0.4,
         1,
         1000,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextStyleValue value = TextStyleValue::of(c.style);
        EXPECT_EQ(value.font.families(), c.families);
        EXPECT_EQ(value.font.pixelSize(), c.fontPixels);
        EXPECT_DOUBLE_EQ(value.pixelSize, c.pixelSize);
        EXPECT_DOUBLE_EQ(value.lineHeight, c.lineHeight);
        EXPECT_EQ(value.lineHeightMode, c.lineHeightMode);
        EXPECT_EQ(value.font.weight(), c.weight);
        EXPECT_EQ(value.font.stretch(), c.stretch);
        EXPECT_NEAR(value.font.letterSpacing(), c.letterSpacing, 1.0 / 64);  // QFont keeps 1/64 px
    }
}
