/*
 * Table-driven checks of ToolsMapperDecimal's rounding, place counting and price texts on Decimal
 * values parsed from text. Each table row names its input in the failure message, so a broken case
 * shows which amount failed. The shown helper replaces the no-break spaces used for digit grouping
 * with "_", so the expected grouped texts can be plain literals.
 */
#include "app/tools/tools_mapper_decimal.h"

#include <gtest/gtest.h>

namespace {

// Parsing goes through std::string so that table rows can hold plain C string literals.
Decimal dec(const char* text) {
    return Decimal::parse(std::string(text));
}

// The screens' texts with the no-break spaces written as "_" for readability.
std::string shown(const QString& text) {
    QString copy = text;
    copy.replace(QChar(0x00A0), QChar('_'));
    return copy.toStdString();
}

}  // namespace

// up rounds toward positive infinity and down toward negative infinity, as the negative rows show:
// -2.5 gives -2 up and -3 down. Whole numbers stay unchanged under either rule, and none leaves
// the fraction alone. The 21-digit row checks that a tiny fraction still raises a very large value
// by exactly one.
TEST(ToolsMapperDecimal, RoundByRule) {
    struct Case {
        const char* amount;
        RoundingRule rule;
        const char* expected;
    } cases[] = {
        {"12.5", RoundingRule::none, "12.5"},
        {"12.00", RoundingRule::up, "12"},
        {"12.001", RoundingRule::up, "13"},
        {"12.99", RoundingRule::down, "12"},
        {"12.01", RoundingRule::up, "13"},
        {"12", RoundingRule::down, "12"},
        {"-0.5", RoundingRule::down, "-1"},
        {"-0.5", RoundingRule::up, "0"},
        {"-2.5", RoundingRule::down, "-3"},
        {"-2.5", RoundingRule::up, "-2"},
        {"-2.5", RoundingRule::none, "-2.5"},
        {"-3", RoundingRule::up, "-3"},
        {"-3", RoundingRule::down, "-3"},
        {"0", RoundingRule::up, "0"},
        {"123456789012345678901.000000001", RoundingRule::up, "123456789012345678902"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolsMapperDecimal::roundByRule(dec(c.amount), c.rule).toStdString(), c.expected)
            << c.amount << " " << toString(c.rule).toStdString();
    }
}

TEST(ToolsMapperDecimal, DecimalPlaces) {
    struct Case {
        const char* amount;
        int places;
    } cases[] = {{"12.004", 0}, {"12.005", 2}, {"12.1", 2},  {"12", 0},     {"0.005", 2},  {"-0.005", 2},
                 {"-0.004", 0}, {"0", 0},      {"9.995", 0}, {"9.9949", 2}, {"0.0049", 0}, {"-12.005", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ToolsMapperDecimal::decimalPlaces(dec(c.amount)), c.places) << c.amount;
}

TEST(ToolsMapperDecimal, PriceTexts) {
    struct Case {
        const char* amount;
        const char* twoAfterDot;
        const char* grouped;
        const char* optionalDot;
    } cases[] = {
        {"999", "999.00", "999.00", "999"},
        {"1000", "1000.00", "1_000.00", "1_000"},
        {"1000.05", "1000.05", "1_000.05", "1_000.05"},
        {"0.5", "0.50", "0.50", "0.50"},
        {"12.345", "12.345", "12.345", "12.345"},  // a longer fraction is never cut
        {"1234567.5", "1234567.50", "1_234_567.50", "1_234_567.50"},
        {"12.50", "12.50", "12.50", "12.50"},
        {"123", "123.00", "123.00", "123"},
        {"0", "0.00", "0.00", "0"},
        {"1234", "1234.00", "1_234.00", "1_234"},
        {"100000", "100000.00", "100_000.00", "100_000"},
        {"0.05", "0.05", "0.05", "0.05"},
        // Negative amounts keep the sign in front of the grouped digits.
        {"-1234.5", "-1234.50", "-1_234.50", "-1_234.50"},
        {"-123", "-123.00", "-123.00", "-123"},
        {"-0.5", "-0.50", "-0.50", "-0.50"},
    };
    for (const auto& c : cases) {
        const Decimal amount = dec(c.amount);
        EXPECT_EQ(ToolsMapperDecimal::twoAfterDot(amount).toStdString(), c.twoAfterDot) << c.amount;
        EXPECT_EQ(shown(ToolsMapperDecimal::roundPrice_twoAfterDot(amount)), c.grouped) << c.amount;
        EXPECT_EQ(shown(ToolsMapperDecimal::roundPrice_optionalDot(amount)), c.optionalDot) << c.amount;
    }
    // Compares against a real no-break space, without the "_" substitution, to pin down the exact
    // separator character.
    EXPECT_EQ(ToolsMapperDecimal::roundPrice_optionalDot(dec("1000")), QString::fromUtf8("1\u00A0000"));
    // Per this row, roundDouble leaves a value with three decimals unchanged.
    EXPECT_EQ(ToolsMapperDecimal::roundDouble(dec("12.125")), dec("12.125"));
}
