/*
 * Checks the conversions in ToolsMapper. asColor parses hex color text with an optional '#'.
 * asDoubleNullable reads numbers or numeric strings from Json. Three price formatters cut, rather
 * than round, to two decimals; the roundPrice ones also group thousands with a no-break space, and
 * the optional-dot one drops ".00". Table strings write that space as '_', which nbsp converts.
 */
#include "support/tools/tools_mapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

// Lets gtest print QString values in failure messages as quoted UTF-8.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The tables write the no-break space as "_".
QString nbsp(const char* text) {
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x00A0));
}

TEST(ToolsMapper, AsColor) {
    struct Case {
        const char* text;
        QColor expected;
    };
    // Six- and eight-digit text is read as RRGGBB or AARRGGBB, and six digits get alpha 255. "abc"
    // shows that other lengths are read as a plain number: 0xabc gives alpha 0, red 0, green 0x0a
    // and blue 0xbc.
    const Case cases[] = {
        {"#ff0000", QColor(255, 0, 0, 255)},
        {"ff0000", QColor(255, 0, 0, 255)},
        {"#80ff0000", QColor(255, 0, 0, 0x80)},
        {"80ff0000", QColor(255, 0, 0, 0x80)},
        {"#1E1E1E", QColor(0x1E, 0x1E, 0x1E, 255)},
        {"abc", QColor(0, 0x0a, 0xbc, 0)},  // other lengths get no opaque prefix
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolsMapper::asColor(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(ToolsMapper, AsColorRejectsNonHexadecimal) {
    // Empty text, a bare '#', non-hex digits, color names, spaces, a 0x prefix and a sign each
    // throw invalid_argument.
    for (const char* text : {"", "#", "#gg0000", "red", "#ff 000", "0x123456", "-fff"}) {
        EXPECT_THROW(ToolsMapper::asColor(QString::fromUtf8(text)), std::invalid_argument) << text;
    }
}

TEST(ToolsMapper, AsDoubleNullable) {
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(7)), 7.0);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(2.25)), 2.25);
    // A string with a space as thousands separator is still read: "1 234.5" gives 1234.5.
    // Booleans, objects, null, and empty or non-numeric strings give nullopt.
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json("1 234.5")), 1234.5);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json("-3")), -3.0);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(nullptr)), std::nullopt);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json("abc")), std::nullopt);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json("")), std::nullopt);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(true)), std::nullopt);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(Json::object()), std::nullopt);
}

// One number with its three expected texts: twoAfterDot, roundPrice_twoAfterDot (grouped) and
// roundPrice_optionalDot (grouped, with ".00" dropped).
struct PriceCase {
    double number;
    const char* twoAfterDot;
    const char* twoAfterDotGrouped;
    const char* optionalDot;
};

TEST(ToolsMapper, PriceTexts) {
    // Digits past the second decimal are cut: 1.999 gives "1.99" and 0.009 gives "0.00". Yet 1.13
    // must still give "1.13" despite the binary error noted below. Grouping starts at 1000, and
    // the sign stays in front of the groups: -1234.5 gives "-1 234.50".
    const PriceCase cases[] = {
        {1.13, "1.13", "1.13", "1.13"},  // 1.13 * 100 is 112.99999999999999 in binary
        {0.29, "0.29", "0.29", "0.29"},
        {4.35, "4.35", "4.35", "4.35"},
        {1.999, "1.99", "1.99", "1.99"},
        {2, "2.00", "2.00", "2"},
        {10, "10.00", "10.00", "10"},
        {0.009, "0.00", "0.00", "0"},
        {0, "0.00", "0.00", "0"},
        {12.5, "12.50", "12.50", "12.50"},
        {12.34, "12.34", "12.34", "12.34"},
        {-1.5, "-1.50", "-1.50", "-1.50"},
        {999, "999.00", "999.00", "999"},
        {1000, "1000.00", "1_000.00", "1_000"},
        {1500, "1500.00", "1_500.00", "1_500"},
        {1500.5, "1500.50", "1_500.50", "1_500.50"},
        {1234567.891, "1234567.89", "1_234_567.89", "1_234_567.89"},
        {-1234.5, "-1234.50", "-1_234.50", "-1_234.50"},
    };
    for (const PriceCase& c : cases) {
        EXPECT_EQ(ToolsMapper::twoAfterDot(c.number), QString::fromUtf8(c.twoAfterDot)) << c.number;
        EXPECT_EQ(ToolsMapper::roundPrice_twoAfterDot(c.number), nbsp(c.twoAfterDotGrouped)) << c.number;
        EXPECT_EQ(ToolsMapper::roundPrice_optionalDot(c.number), nbsp(c.optionalDot)) << c.number;
    }
}

// Infinity and NaN throw invalid_argument instead of producing text.
TEST(ToolsMapper, TwoAfterDotRejectsNonFinite) {
    EXPECT_THROW(ToolsMapper::twoAfterDot(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(ToolsMapper::twoAfterDot(std::nan("")), std::invalid_argument);
}

}  // namespace
