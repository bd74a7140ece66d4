/*
 * Tests the animated counter model. It covers how a new value starts a count from the previous
 * target, how the shown number follows progress from start to end, and how numbers are formatted
 * with a thousands separator, decimal places, prefix and suffix. shownWith builds the model the
 * way QML does, so the first value is shown straight away without counting.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <limits>

#include "views/widgets/widget_animated_counter_model.h"

namespace {
// Sets the value between classBegin and componentComplete, as QML would; the first value then
// stands at progress 1 and starts no count.
std::unique_ptr<WidgetAnimatedCounterModel> shownWith(double value) {
    auto model = std::make_unique<WidgetAnimatedCounterModel>();
    model->classBegin();
    model->setValue(value);
    model->componentComplete();
    return model;
}
}  // namespace

TEST(WidgetAnimatedCounter, FirstShownItStandsAtItsValue) {
    const auto model = shownWith(100);
    EXPECT_EQ(model->startValue(), 100);
    EXPECT_EQ(model->progress(), 1);
    EXPECT_EQ(model->text(), QStringLiteral("100"));
}

TEST(WidgetAnimatedCounter, EachNewValueCountsFromThePreviousOne) {
    const auto model = shownWith(100);
    model->setPrefix(QStringLiteral("+"));
    model->setSuffix(QStringLiteral(" б"));
    QSignalSpy starts(model.get(), &WidgetAnimatedCounterModel::countStarted);

    // A new value starts a count and puts progress back to 0, so the text shows the start value
    // 100; at 0.5 it shows 100 + (250 − 100) × 0.5 = 175.
    model->setValue(250);
    EXPECT_EQ(starts.count(), 1);
    EXPECT_EQ(model->startValue(), 100);
    EXPECT_EQ(model->text(), QStringLiteral("+100 б"));
    model->setProgress(0.5);
    EXPECT_EQ(model->text(), QStringLiteral("+175 б"));
    model->setProgress(1);
    EXPECT_EQ(model->text(), QStringLiteral("+250 б"));

    // A value given mid-count counts from the previous target, not from the number shown.
    model->setValue(400);
    model->setProgress(0.2);
    model->setValue(300);
    EXPECT_EQ(model->startValue(), 400);
    // Progress is back at 0, so the text shows 400, although 280 was on screen at progress 0.2 of
    // the count from 250 to 400.
    EXPECT_EQ(model->text(), QStringLiteral("+400 б"));

    // The same value again starts nothing.
    model->setValue(300);
    // Three counts in all: to 250, to 400 and to 300.
    EXPECT_EQ(starts.count(), 3);
}

TEST(WidgetAnimatedCounter, NumberAtProgress) {
    struct Case {
        double start, end, progress, number;
    } cases[] = {
        {100, 250, 0, 100}, {100, 250, 0.5, 175}, {100, 250, 1, 250}, {250, 100, 0.2, 220}, {0, 10, 1.5, 10},
    };
    // Each number is start + (end − start) × progress, e.g. 250 + (100 − 250) × 0.2 = 220;
    // progress past 1 stops at the end value, so 1.5 of the way from 0 to 10 gives 10.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(WidgetAnimatedCounterModel::numberAt(c.start, c.end, c.progress), c.number);
    }
}

// The total's "." between the thousands puts its fraction after ","; every other separator keeps ".".
// Rounding is done on the exact decimal of the number, halves away from zero.
TEST(WidgetAnimatedCounter, SeparatorsDecimalsAndRounding) {
    struct Case {
        double number;
        int decimals;
        const char* separator;
        const char* text;
    } cases[] = {
        {0, 2, ".", "0,00"},
        {0, 0, " ", "0"},
        {0.005, 2, ".", "0,01"},
        {0.005, 2, " ", "0.01"},
        {2.675, 2, ".", "2,68"},  // 2.67499999… as a binary number
        {1.005, 2, ".", "1,01"},
        {1234.56, 2, ".", "1.234,56"},
        {1234.56, 0, ".", "1.235"},
        {1000000, 0, ".", "1.000.000"},
        {1000000, 2, ".", "1.000.000,00"},
        {999.995, 2, ".", "1.000,00"},
        {-1234.56, 2, ".", "-1.234,56"},
        {-0.005, 2, ".", "-0,01"},
        {-0.004, 2, " ", "0.00"},  // rounds to zero: no sign
        {-1234.5, 0, ".", "-1.235"},
        {999, 0, " ", "999"},
        {1000, 0, " ", "1 000"},
        {1234567, 0, " ", "1 234 567"},
        {1234567.891, 2, ",", "1,234,567.89"},
        {100000, 1, "", "100000.0"},
        {12.5, 0, " ", "13"},
        {12.5, 2, " ", "12.50"},
        {-1234.5, 1, " ", "-1 234.5"},
        {1000, 0, "\u00A0", "1\u00A0000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, ".", "0,00"},
    };
    // With an empty separator no grouping is done (100000.0), and NaN comes out as zero;
    // SCOPED_TRACE names the expected text of a failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WidgetAnimatedCounterModel::format(c.number, c.decimals, QString::fromUtf8(c.separator)),
                  QString::fromUtf8(c.text));
    }
}

TEST(WidgetAnimatedCounter, TheTotalWithItsCurrency) {
    const auto model = shownWith(1234.56);
    model->setSuffix(QStringLiteral(" ₽"));
    model->setThousandsSeparator(QStringLiteral("."));
    model->setDecimalPlaces(2);
    // The "." separator puts the fraction after ",", and the suffix brings its own leading space.
    EXPECT_EQ(model->text(), QStringLiteral("1.234,56 ₽"));
}

TEST(WidgetAnimatedCounter, TextAtAGivenProgressUsesTheFormat) {
    const auto model = shownWith(0);
    model->setThousandsSeparator(QStringLiteral(" "));
    model->setDecimalPlaces(2);
    model->setValue(20000);
    model->setProgress(0.25);
    // A quarter of the way from 0 to 20000 is 5000, grouped with a space and given two decimals.
    EXPECT_EQ(model->text(), QStringLiteral("5 000.00"));
}
