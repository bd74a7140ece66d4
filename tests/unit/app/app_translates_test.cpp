/*
 * Tests the app's text keys: the key table and its defaults, how a key's text is resolved from the
 * build configuration, and when the fallback to the default is logged. It also covers upper-casing
 * and plural selection. SetUp builds di with setupDI and AppSupport::init. setTexts installs a
 * build configuration that holds only the given texts. logLines returns every captured console
 * message.
 */
#include "app/app_translates.h"

#include <gtest/gtest.h>

#include <QSet>

#include "app/di_setup.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/translate.h"
#include "await.h"
#include "support/app/app_support.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"

// Lets gtest print QString values, quoted, in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

class AppTranslatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called both before and after each test so that whatever AppTranslates keeps between
        // calls starts fresh every time.
        AppTranslates::resetForTesting();
        awaitTask(setupDI());
        awaitTask(AppSupport::init());  // a design rebuild reads the debug flags from the preferences
    }
    void TearDown() override {
        AppTranslates::resetForTesting();
        di.reset();
    }
    // A fresh BuildConfig with only textsModel set; it replaces any configuration set earlier in
    // the test.
    void setTexts(const Json& texts) {
        BuildConfig config;
        config.textsModel = texts;
        di.get<ServiceZarvinBuildConfig>()->setBuildConfig(config);
    }
    QStringList logLines() const {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) lines << entry.entry.message;
        return lines;
    }
};

}  // namespace

TEST_F(AppTranslatesTest, EveryKeyHasItsNameAndARussianDefault) {
    const auto& keys = AppTranslates::values();
    // The table has 47 keys with fixed first and last names, all names unique and every default
    // non-empty.
    ASSERT_EQ(keys.size(), 47);
    EXPECT_EQ(keys.front().name(), "alertAccept");
    EXPECT_EQ(keys.back().name(), "pluralBonusOther");
    QSet<QString> names;
    for (const auto& key : keys) {
        names.insert(key.name());
        EXPECT_FALSE(key.defaultText().isEmpty()) << key.name().toStdString();
    }
    EXPECT_EQ(names.size(), 47);
    // Callers fill these %s placeholders in order, so a changed default must keep the same count.
    EXPECT_EQ(AppTranslates::connectConfirmMessage.defaultText().count("%s"), 1);
    EXPECT_EQ(AppTranslates::connectSuccessMessage.defaultText().count("%s"), 2);
    EXPECT_EQ(AppTranslates::disconnectMessage.defaultText().count("%s"), 1);
    EXPECT_EQ(AppTranslates::dialogPaymentSuccessMessageClientName.defaultText().count("%s"), 1);
}

// A non-empty string is used as is, and an object uses its "ru" entry. A missing key, an empty
// string, an object without "ru" or an empty "ru" fall back without logging. A number, whether
// bare or under "ru", falls back and logs one line.
TEST_F(AppTranslatesTest, ResolutionTable) {
    const QString fallback = AppTranslates::orderTitle.defaultText();
    const struct {
        const char* name;
        Json texts;
        QString expected;
        bool logged;
    } cases[] = {
        {"noKey", Json::object({{"orderSummaryTotal", "Итого"}}), fallback, false},
        {"emptyText", Json::object({{"orderTitle", ""}}), fallback, false},
        {"text", Json::object({{"orderTitle", "Заказ"}}), "Заказ", false},
        {"ruObject", Json::object({{"orderTitle", {{"ru", "Ваш заказ"}, {"en", "Order"}}}}), "Ваш заказ",
         false},
        {"objectWithoutRu", Json::object({{"orderTitle", {{"en", "Order"}}}}), fallback, false},
        {"emptyRu", Json::object({{"orderTitle", {{"ru", ""}}}}), fallback, false},
        {"number", Json::object({{"orderTitle", 5}}), fallback, true},
        {"ruNumber", Json::object({{"orderTitle", {{"ru", 5}}}}), fallback, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTexts(c.texts);
        // Counting before and after each call keeps lines logged by earlier cases out of this
        // case's check.
        const qsizetype before = logLines().filter("неверный текст key[orderTitle]").size();
        EXPECT_EQ(AppTranslates::orderTitle.toString(), c.expected);
        EXPECT_EQ(logLines().filter("неверный текст key[orderTitle]").size() - before, c.logged ? 1 : 0);
    }
}

TEST_F(AppTranslatesTest, WithoutAnyConfigurationTheDefaultsAreShownAndTheGapLoggedOnce) {
    // With no build configuration, getBuildConfig throws but toString still returns defaults. The
    // gap is logged only once, even though two keys are read.
    EXPECT_THROW(di.get<ServiceZarvinBuildConfig>()->getBuildConfig(), std::logic_error);
    EXPECT_EQ(AppTranslates::orderTitle.toString(), AppTranslates::orderTitle.defaultText());
    EXPECT_EQ(AppTranslates::buttonCancel.toString(), AppTranslates::buttonCancel.defaultText());
    EXPECT_EQ(logLines().filter("конфигурация сборки не задана, тексты по умолчанию").size(), 1);

    // A configuration loaded later applies from the next call on.
    setTexts(Json::object({{"orderTitle", "Заказ"}}));
    EXPECT_EQ(AppTranslates::orderTitle.toString(), "Заказ");
}

TEST_F(AppTranslatesTest, CapitalsFollowTheDesign) {
    // The configured text is upper-cased too, not just the default.
    setTexts(Json::object({{"buttonCancel", "Отмена заказа"}}));
    // The default design has its capitals setting on.
    EXPECT_EQ(AppTranslates::buttonCancel.toUpperCaseIfDefault(), "ОТМЕНА ЗАКАЗА");
}

// 0, 1 and 2 take their own forms first, and the remaining numbers follow the endings. For
// example, 21 and 101 give one, 22 and 104 give few, 11, 12 and 111 give many, 1.5 gives other as
// a fraction, and 1.0 counts as one.
TEST_F(AppTranslatesTest, PluralBonusTakesZeroOneTwoFirstThenTheRussianRules) {
    setTexts(Json::object({{"pluralBonusZero", "zero"},
                           {"pluralBonusOne", "one"},
                           {"pluralBonusTwo", "two"},
                           {"pluralBonusFew", "few"},
                           {"pluralBonusMany", "many"},
                           {"pluralBonusOther", "other"}}));
    const struct {
        double count;
        const char* form;
    } cases[] = {
        {0, "zero"},    {1, "one"},   {2, "two"},   {3, "few"},    {5, "many"},  {11, "many"},
        {12, "many"},   {21, "one"},  {22, "few"},  {25, "many"},  {101, "one"}, {111, "many"},
        {1.5, "other"}, {1.0, "one"}, {104, "few"}, {1e6, "many"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppTranslates::pluralBonus(c.count), c.form) << c.count;
}

TEST_F(AppTranslatesTest, PluralBonusDefaultsAreRussianForms) {
    // With no texts configured, the defaults for the one, few and many forms are used.
    setTexts(Json::object());
    EXPECT_EQ(AppTranslates::pluralBonus(21), "Бонус");
    EXPECT_EQ(AppTranslates::pluralBonus(3), "Бонуса");
    EXPECT_EQ(AppTranslates::pluralBonus(25), "Бонусов");
}

TEST_F(AppTranslatesTest, TranslateHoldsNothingAfterReadingTheTable) {
    auto translate = di.get<Translate>();
    // After reading its table, Translate reports the language "ru" but returns nothing for any app
    // key name, so app texts do not come from that table.
    awaitTask(translate->init());
    EXPECT_EQ(translate->language, "ru");
    for (const auto& key : AppTranslates::values()) EXPECT_FALSE(translate->getTranslate(key.name()));
}
