/*
 * Checks that each text colour the view models pick stays readable against the colour it stands
 * on, for each design type and colour theme, and confirms that the shipped configuration changes
 * none of the theme presets' colours. Each test instance loads the shipped build configuration in
 * SetUp and then sets the design type and theme from its parameter. Most tests then build view
 * models, collect label, text and ground triples, and hand them to expectReadable. The service
 * locator `di` is shared between tests: SetUp registers services into it and TearDown resets it
 * after each instance.
 */
#include <gtest/gtest.h>

#include "await.h"
#include "json_fixture.h"
#include "promo_services.h"
#include "text_contrast.h"
#include "views/home/screen_home_model.h"
#include "views/home/widget_anonym_model.h"
#include "views/home/widget_client_model.h"
#include "views/order/dialog_payment_model.h"
#include "views/order/widget_order_model.h"
#include "views/order/widget_order_summary_model.h"
#include "views/promo/promo_items.h"
#include "views/promo/widget_promo_model.h"
#include "views/recommendation/widget_recommendation_model.h"

// Every text the guest reads against the colour it stands on, in the three designs and both colour
// themes of the shipped build configuration, as the view models choose them. The texts the designs let
// recede (zero amounts, empty boxes) are not among them.
namespace {

// The lowest contrast ratio a text and ground pair may have; contrastRatio must return at least
// this for every pair.
constexpr double kMinimum = 1.8;

// One reading to check: a label for failure output, the text colour and the colour it stands on.
struct Pair {
    const char* what;
    QColor text, ground;
};

// The parameter is a design type name and a theme name, in that order, both passed to the design
// service as Latin-1 strings.
class ThemeContrastTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    void SetUp() override {
        // The promo services get the temporary directory as their cache, so each instance works in
        // its own directory that is removed with the fixture.
        registerPromoServices(cacheDir.path());
        // An ASSERT failure in SetUp returns before the design is set, and the test body does not
        // run.
        ASSERT_TRUE(awaitTask(di.get<ServiceZarvinBuildConfig>()->initFromFile()))
            << "the shipped configuration";
        const auto design = di.get<ServiceZarvinDesign>();
        design->setDesignConfigType(QString::fromLatin1(GetParam().first));
        design->setDesignConfigColor(QString::fromLatin1(GetParam().second));
    }
    // Resetting the locator keeps services and the context set in one instance from leaking into
    // the next.
    void TearDown() override { di.reset(); }

    static void setContext(const Json& json) {
        di.get<ServiceAppContext>()->setContext(AppContext::fromJson(json));
    }
    // Uses EXPECT rather than ASSERT so every unreadable pair of a test is reported, each with its
    // label and both colours as hex names.
    static void expectReadable(const QList<Pair>& pairs) {
        for (const Pair& p : pairs) {
            EXPECT_GE(contrastRatio(p.text, p.ground), kMinimum)
                << p.what << ": " << p.text.name().toStdString() << " on " << p.ground.name().toStdString();
        }
    }

    // Created with the fixture and destroyed with it, after TearDown has run.
    QTemporaryDir cacheDir;
};

// A colour that a variant layer of the configuration sets wins over the theme's preset: one that
// equals the light preset stays light in the dark theme, beside texts that turned light too.
TEST_P(ThemeContrastTest, TheShippedConfigurationLeavesEveryColourToTheThemesPreset) {
    const bool dark = isDark();
    // Checks the parameter against the design: it must report dark exactly when the parameter
    // names "dark".
    EXPECT_EQ(dark, QLatin1String(GetParam().second) == QLatin1String("dark"));
    // configSwitch runs the lambda that matches the active design variant; each lambda returns the
    // resolved configuration and the matching light or dark preset, both as JSON.
    const auto [resolved, preset] = configSwitch(
        [dark](const DesignConfigBasic& v) {
            return std::pair(
                v.toJson(),
                (dark ? DesignConfigBasicOptional::dark() : DesignConfigBasicOptional::light()).toJson());
        },
        [dark](const DesignConfigClassic& v) {
            return std::pair(
                v.toJson(),
                (dark ? DesignConfigClassicOptional::dark() : DesignConfigClassicOptional::light()).toJson());
        },
        [dark](const DesignConfigModern& v) {
            return std::pair(
                v.toJson(),
                (dark ? DesignConfigModernOptional::dark() : DesignConfigModernOptional::light()).toJson());
        });
    int colours = 0;
    // Only the preset's keys are compared, so keys that the resolved configuration adds beyond
    // them go unchecked.
    for (const auto& [key, value] : preset.items()) {
        if (!value.is_string()) continue;  // the styles
        ++colours;
        // A key missing from the resolved configuration gives a null Json, which never equals a
        // string, so it fails too.
        EXPECT_EQ(resolved.value(key, Json()), value) << key;
    }
    // Keeps the test from passing with nothing checked when a preset has few or no colour entries.
    EXPECT_GT(colours, 10);
}

TEST_P(ThemeContrastTest, TheOrderItsBoxesAndItsSummary) {
    // Three lines with a paid modifier, a discount, points spent, one promotion and points to earn.
    setContext(jsonFixture("context_three_lines"));
    // componentComplete runs before any colour is read, as it would after QML sets the properties.
    WidgetOrderModel order;
    order.componentComplete();
    WidgetOrderSummaryModel summary;
    summary.componentComplete();
    // Line names, headings and summary texts stand directly on the design's scaffold colour.
    const QColor scaffold = ScreenHomeModel::scaffoldColorOfDesign();
    QList<Pair> pairs{
        {"title", order.titleColor(), order.titleBarColor()},
        {"line names", order.nameColor(), scaffold},
        {"modifier heading", order.headingColor(), scaffold},
        {"promotions box", order.promotionsText(), order.promotionsBackground()},
        {"bonuses box", order.bonusesText(), order.bonusesBackground()},
        {"summary labels", summary.textColor(), scaffold},
        {"order sum", summary.sumColor(), scaffold},
        {"discount", summary.discountColor(), scaffold},
        {"discount sign", summary.discountCurrencyColor(), scaffold},
        {"points spent", summary.pointsColor(), scaffold},
        {"total", summary.totalColor(), scaffold},
    };
    // Each order line is a list of rows given as maps; only modifier rows whose amount text begins
    // with "+" add a pair, using that row's own amountColor.
    for (const QVariantList& line : order.lines()->lines()) {
        for (const QVariant& row : line) {
            const QVariantMap map = row.toMap();
            if (map.value(QStringLiteral("kind")) != QStringLiteral("modifier") ||
                !map.value(QStringLiteral("amount")).toString().startsWith(QLatin1Char('+')))
                continue;
            pairs.push_back(
                {"paid modifier amount", map.value(QStringLiteral("amountColor")).value<QColor>(), scaffold});
        }
    }
    // The list starts with 11 pairs, so this requires at least one paid modifier from the fixture;
    // without one the modifier colour would go unchecked.
    ASSERT_GT(pairs.size(), 11) << "the fixture has a paid modifier";
    expectReadable(pairs);
}

TEST_P(ThemeContrastTest, TheCardsOnTheLeftColumn) {
    // Read before any context is set; the same column colour serves both cards.
    const QColor column = ScreenHomeModel::leftColumnColorOfDesign();
    setContext(jsonFixture("context_three_lines"));
    WidgetAnonymModel anonymous;
    anonymous.componentComplete();
    QList<Pair> pairs{{"greeting", anonymous.textColor(), column}};
    for (const TextRun& run : anonymous.loyaltyRuns())
        pairs.push_back({"loyalty text run", run.color, column});

    // Replaces the context for the client card; the anonymous card's colours were already
    // collected.
    setContext(jsonFixture("context_paid_client"));
    WidgetClientModel client;
    client.componentComplete();
    pairs.push_back({"client card", client.textColor(), column});
    expectReadable(pairs);
}

TEST_P(ThemeContrastTest, PaymentAndPaidCards) {
    setContext(jsonFixture("context_paid_client"));
    DialogPaymentModel dialog;
    dialog.componentComplete();
    // Without the bonus line, the accent colour check would cover text that is not on screen.
    ASSERT_TRUE(dialog.bonusLineShown());
    expectReadable({{"title", dialog.titleColor(), dialog.cardColor()},
                    {"message", dialog.messageColor(), dialog.cardColor()},
                    {"points earned", dialog.accentColor(), dialog.cardColor()}});
}

TEST_P(ThemeContrastTest, RecommendationCardsAndPromotionChips) {
    // Built in code rather than loaded from a fixture; only the colours the card picks are
    // checked.
    Recommendation dish;
    dish.name = QStringLiteral("Чизкейк");
    dish.price = Decimal(320);
    dish.weight = Decimal(150);
    dish.weightType = QStringLiteral("г");
    WidgetRecommendationModel card;
    card.setRecommendation(PromoItems::toVariant(dish));
    QList<Pair> pairs{{"dish name", card.nameColor(), card.background()},
                      {"weight", card.weightColor(), card.background()},
                      {"price", card.priceColor(), card.background()},
                      {"price sign", card.currencyColor(), card.background()}};

    Promotion promotion;
    promotion.name = QStringLiteral("Акция");
    promotion.tags = {QStringLiteral("day"), QStringLiteral("new")};
    WidgetPromoModel promo;
    promo.setPromotion(PromoItems::toVariant(promotion));
    // The promotion has two tags, so at most two chips are checked.
    for (const QVariant& tag : promo.tags()) {
        const PromoTag chip = tag.value<PromoTag>();
        // Outlined chips stand on the promotion's picture; only a filled chip is the text's ground.
        if (chip.fill.alpha() == 255) pairs.push_back({"chip", chip.textColor, chip.fill});
    }
    expectReadable(pairs);
}

INSTANTIATE_TEST_SUITE_P(DesignsAndThemes, ThemeContrastTest,
                         ::testing::Values(std::pair("basic", "light"), std::pair("basic", "dark"),
                                           std::pair("classic", "light"), std::pair("classic", "dark"),
                                           std::pair("modern", "light"), std::pair("modern", "dark")),
                         [](const auto& info) {
                             // Names each instance after its pair, such as "modern_dark".
                             return std::string(info.param.first) + "_" + info.param.second;
                         });

}  // namespace
