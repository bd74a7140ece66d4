#include "support/libs/json_models/decimal.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

// Normalised text drops trailing fractional zeros and a leading plus, writes exponents out as
// plain digits, and turns negative zero into 0. For example, "1.5E-2" moves the point two places
// left to give 0.015.
TEST(Decimal, ParsesAndNormalises) {
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {{"12.50", "12.5"},
                 {"12.5", "12.5"},
                 {"-0.010", "-0.01"},
                 {"1e3", "1000"},
                 {"1.5E-2", "0.015"},
                 {"+7", "7"},
                 {"0.000", "0"},
                 {"-0", "0"},
                 {"123456789012345678901234567890.25", "123456789012345678901234567890.25"}};
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::parse(std::string(c.text)).toStdString(), c.plain) << c.text;
    // Parsing is strict: empty text, surrounding blanks, a hex prefix, a doubled sign, a second
    // point or an exponent with no digits all throw std::invalid_argument.
    for (const char* bad : {"", "abc", "1.2.3", "1e", "--1", " 1", "1 ", "0x10"}) {
        EXPECT_THROW(Decimal::parse(std::string(bad)), std::invalid_argument) << bad;
    }
    // fromDouble must give the shortest decimal text, so 0.1 stays 0.1 rather than its binary
    // expansion, and 12.5 compares equal to a parsed value with an extra trailing zero.
    EXPECT_EQ(Decimal::fromDouble(12.5), Decimal::parse(std::string("12.50")));
    EXPECT_EQ(Decimal::fromDouble(0.1).toStdString(), "0.1");
}

TEST(Decimal, ArithmeticAndRounding) {
    auto d = [](const char* t) { return Decimal::parse(std::string(t)); };
    // The sum is exact: 0.1 + 0.2 gives 0.3, which binary doubles do not.
    EXPECT_EQ((d("0.1") + d("0.2")).toStdString(), "0.3");
    EXPECT_EQ((d("2.5") * d("3")).toStdString(), "7.5");
    EXPECT_EQ((d("1") - d("1.01")).toStdString(), "-0.01");
    EXPECT_LT(d("-1.5"), d("-1.4"));
    // floor goes toward minus infinity, ceil toward plus infinity and truncate toward zero, so
    // -1.5 gives -2, -1 and -1.
    EXPECT_EQ(d("-1.5").floor().toStdString(), "-2");
    EXPECT_EQ(d("-1.5").ceil().toStdString(), "-1");
    EXPECT_EQ(d("-1.5").truncate().toStdString(), "-1");
    // A 5 in the third place rounds away from zero for either sign, while 12.004 rounds down to
    // 12.00, printed as 12 once normalised.
    EXPECT_EQ(d("12.005").roundHalfAwayFromZero(2).toStdString(), "12.01");
    EXPECT_EQ(d("12.004").roundHalfAwayFromZero(2).toStdString(), "12");
    EXPECT_EQ(d("-12.005").roundHalfAwayFromZero(2).toStdString(), "-12.01");
    // truncate with a place count drops later digits without rounding, so 1.999 keeps 1.99.
    EXPECT_EQ(d("1.999").truncate(2).toStdString(), "1.99");
}

TEST(Decimal, ToDoubleIgnoresTheProcessLocale) {
    auto d = [](const char* t) { return Decimal::parse(std::string(t)); };
    EXPECT_EQ(d("12.5").toDouble(), 12.5);
    EXPECT_EQ(d("-0.01").toDouble(), -0.01);
    // Exponents beyond the double range give infinity of the matching sign, and a magnitude too
    // small to hold gives zero; neither throws.
    EXPECT_EQ(d("1e400").toDouble(), HUGE_VAL);
    EXPECT_EQ(d("-1e400").toDouble(), -HUGE_VAL);
    EXPECT_EQ(d("1e-400").toDouble(), 0.0);

    // Qt sets the C locale from the environment; under a locale with a decimal comma the text form
    // must still read back. The locale is compiled into a private folder for the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // localedef builds the locale inside the temporary folder, so no system-wide locale is needed;
    // a nonzero exit code skips the test.
    const int built =
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), folder.filePath(QStringLiteral("ru_RU.UTF-8"))});
    if (built != 0) GTEST_SKIP() << "localedef cannot build ru_RU here";
    // The old LOCPATH and numeric locale are saved so both are restored before any skip or
    // expectation runs, which keeps later tests unaffected.
    const char* previousPath = std::getenv("LOCPATH");
    const std::string keptPath = previousPath ? previousPath : "";
    // Passing nullptr only queries the locale; the result is copied into a std::string because a
    // later setlocale call may overwrite the returned buffer.
    const std::string previousLocale = std::setlocale(LC_NUMERIC, nullptr);
    setenv("LOCPATH", folder.path().toLocal8Bit().constData(), 1);
    const bool switched = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    // The conversion runs while the comma locale is active, and only the resulting value is
    // checked after the restore.
    const double value = d("12.5").toDouble();
    std::setlocale(LC_NUMERIC, previousLocale.c_str());
    // If LOCPATH was unset before, it is removed rather than left as an empty string.
    previousPath ? setenv("LOCPATH", keptPath.c_str(), 1) : unsetenv("LOCPATH");
    if (!switched) GTEST_SKIP() << "ru_RU not usable";
    EXPECT_EQ(value, 12.5);
}
