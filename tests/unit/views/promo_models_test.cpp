/*
 * Tests the promo bar's paging, promotion name sizing and highlights, the recommendation card
 * texts and shared name size, text fitting, and the promo-item address helpers. The fixture
 * registers the promo services with a temporary cache directory and runs on a VirtualClock;
 * TearDown resets the di container so each test starts with fresh services. The bar puts dishes
 * first, in pages of up to four laid out in rows of two with the first row at the bottom, and then
 * one page per promotion. Its EndlessPager starts ten rounds in, at ten times the item count, so
 * autoscrolling can go either way from there.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QSignalSpy>

#include "promo_services.h"
#include "views/promo/promo_items.h"
#include "views/promo/widget_promo_bar_model.h"
#include "views/promo/widget_promo_name_model.h"
#include "views/recommendation/widget_recommendation_model.h"
#include "views/widgets/text_fitting.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {
// A promotion with a name and, optionally, a cover address; every other field keeps its default.
Promotion promotion(const QString& name, const QString& url = {}) {
    Promotion p;
    p.name = name;
    p.imageUrl = url;
    return p;
}

// Price and weight are decimal strings parsed into Decimal; they default to 100 and 0 with no
// weight unit.
Recommendation dish(const QString& name, const char* price = "100", const char* weight = "0",
                    const QString& weightType = {}) {
    Recommendation r;
    r.name = name;
    r.price = Decimal::parse(std::string(price));
    r.weight = Decimal::parse(std::string(weight));
    r.weightType = weightType;
    return r;
}

// Dishes named "Блюдо 0", "Блюдо 1" and so on, so page and row order can be read back from the
// names.
QList<Recommendation> dishes(int count) {
    QList<Recommendation> out;
    for (int i = 0; i < count; ++i) out.push_back(dish(QStringLiteral("Блюдо %1").arg(i)));
    return out;
}

// Reads the "name" entry of each dish map in one row of a page.
QStringList namesOfRow(const QVariant& row) {
    QStringList names;
    for (const auto& d : row.toList()) names << d.toMap().value(QStringLiteral("name")).toString();
    return names;
}

class PromoModelsTest : public ::testing::Test {
protected:
    // The cache path comes from cacheDir, which exists before SetUp runs.
    void SetUp() override { registerPromoServices(cacheDir.path()); }
    void TearDown() override { di.reset(); }
    // Switches the design preset, which the name sizes and highlight colours depend on.
    void usePreset(const char* preset) {
        di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(preset));
    }

    QTemporaryDir cacheDir;
    VirtualClock clock;
};
}  // namespace

// Five dishes and two promotions give four items: a page of four dishes, a page of one, then A and
// B. The start page is 10 × 4 = 40, which is item 0.
TEST_F(PromoModelsTest, DishPagesOfFourComeBeforeOnePagePerPromotion) {
    WidgetPromoBarModel bar;
    bar.setLists({promotion(QStringLiteral("A")), promotion(QStringLiteral("B"))}, dishes(5));
    ASSERT_EQ(bar.count(), 4);
    const QVariantList items = bar.items();
    const QVariantMap first = items[0].toMap();
    EXPECT_FALSE(first.value(QStringLiteral("isPromotion")).toBool());
    EXPECT_EQ(first.value(QStringLiteral("dishCount")).toInt(), 4);
    const QVariantList rows = first.value(QStringLiteral("rows")).toList();
    // Two rows of two; rows[0] holds the first two dishes.
    ASSERT_EQ(rows.size(), 2);  // rows of two, the first row at the bottom
    EXPECT_EQ(namesOfRow(rows[0]), (QStringList{QStringLiteral("Блюдо 0"), QStringLiteral("Блюдо 1")}));
    EXPECT_EQ(namesOfRow(rows[1]), (QStringList{QStringLiteral("Блюдо 2"), QStringLiteral("Блюдо 3")}));
    EXPECT_EQ(items[1].toMap().value(QStringLiteral("dishCount")).toInt(), 1);
    EXPECT_EQ(items[2].toMap().value(QStringLiteral("promotion")).toMap().value(QStringLiteral("name")), "A");
    EXPECT_EQ(items[3].toMap().value(QStringLiteral("promotion")).toMap().value(QStringLiteral("name")), "B");
    EXPECT_FALSE(bar.isSinglePromotion());
    EXPECT_EQ(bar.startPage(), 40);
    EXPECT_EQ(bar.pager()->position(), 40);
    EXPECT_EQ(bar.pager()->currentIndex(), 0);

    // Three dishes: two side by side at the bottom, the third alone in the upper row.
    const QVariantList three = WidgetPromoBarModel::buildItems({}, dishes(3));
    const QVariantList threeRows = three[0].toMap().value(QStringLiteral("rows")).toList();
    ASSERT_EQ(threeRows.size(), 2);
    EXPECT_EQ(namesOfRow(threeRows[1]), QStringList{QStringLiteral("Блюдо 2")});
    EXPECT_TRUE(WidgetPromoBarModel::buildItems({}, {}).isEmpty());
}

// Three items start at page 30. Nothing moves before 6 s. At exactly 6 s the pager first jumps to
// 0, the same item as page 30 (30 mod 3), then asks to animate to page 1, with 500 as the second
// argument.
TEST_F(PromoModelsTest, TheFirstAdvanceComesSixSecondsAfterTheStartFromPageTenN) {
    WidgetPromoBarModel bar;
    bar.setLists({promotion(QStringLiteral("A"))}, dishes(5));  // three items, start page 30
    QSignalSpy jumps(bar.pager(), &EndlessPager::jumpRequested);
    QSignalSpy animations(bar.pager(), &EndlessPager::animateRequested);
    bar.pager()->startAutoScroll();
    clock.advance(5999ms);
    EXPECT_EQ(animations.size(), 0);
    clock.advance(1ms);
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0][0].toInt(), 0);  // same item as page 30
    ASSERT_EQ(animations.size(), 1);
    EXPECT_EQ(animations[0][0].toInt(), 1);
    EXPECT_EQ(animations[0][1].toInt(), 500);

    // The index follows the nearest page; one half rounds down.
    bar.pager()->setPosition(2.5);
    EXPECT_EQ(bar.pager()->currentIndex(), 2);
    bar.pager()->setPosition(2.51);
    EXPECT_EQ(bar.pager()->currentIndex(), 0);  // page 3 of three items
}

// A lone promotion has one page and one item, and three autoscroll periods (18 s) produce no
// animation.
TEST_F(PromoModelsTest, ASinglePromotionStaysOnItsOnlyPage) {
    WidgetPromoBarModel bar;
    bar.setLists({promotion(QStringLiteral("A"))}, {});
    EXPECT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.pageCount(), 1);
    EXPECT_TRUE(bar.isSinglePromotion());
    QSignalSpy animations(bar.pager(), &EndlessPager::animateRequested);
    bar.pager()->startAutoScroll();
    clock.advance(18000ms);
    EXPECT_EQ(animations.size(), 0);

    // One promotion among dish pages is still "single" for its card, but the pager turns.
    bar.setLists({promotion(QStringLiteral("A"))}, dishes(1));
    EXPECT_TRUE(bar.isSinglePromotion());
    EXPECT_EQ(bar.pageCount(), WidgetPromoBarModel::endlessPageCount);
}

// Position 32 is item 2 of three. Dropping to two items jumps straight to 20 + (2 mod 2) = 20, so
// the index becomes 0; dropping to one item jumps to page 0. The start page stays 30, from the
// first call to setLists.
TEST_F(PromoModelsTest, ACountChangeMovesThePositionOntoTheNewCountAtOnce) {
    WidgetPromoBarModel bar;
    bar.setLists(
        {promotion(QStringLiteral("A")), promotion(QStringLiteral("B")), promotion(QStringLiteral("C"))}, {});
    bar.pager()->setPosition(32);  // item 2
    QSignalSpy jumps(&bar, &WidgetPromoBarModel::jumpRequested);
    bar.setLists({promotion(QStringLiteral("A")), promotion(QStringLiteral("B"))}, {});
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0][0].toInt(), 20);  // item 2 mod 2, ten rounds in
    EXPECT_EQ(bar.pager()->currentIndex(), 0);
    bar.setLists({promotion(QStringLiteral("A"))}, {});
    EXPECT_EQ(jumps.last()[0].toInt(), 0);  // the only page
    EXPECT_EQ(bar.pager()->position(), 0);
    EXPECT_EQ(bar.startPage(), 30);  // set once, at creation
}

// Promotion covers come before dish pictures, and empty addresses are skipped.
TEST_F(PromoModelsTest, CoversArePreloadedPromotionsFirstWithoutEmptyAddresses) {
    Recommendation withPicture = dish(QStringLiteral("Суп"));
    withPicture.imageUrl = QStringLiteral("https://cdn/soup.png");
    EXPECT_EQ(WidgetPromoBarModel::coverAddresses(
                  {promotion(QStringLiteral("A"), QStringLiteral("https://cdn/a.png")),
                   promotion(QStringLiteral("B"))},
                  {withPicture, dish(QStringLiteral("Хлеб"))}),
              (QStringList{QStringLiteral("https://cdn/a.png"), QStringLiteral("https://cdn/soup.png")}));
}

// fitFontSize returns the base size when it fits. Otherwise it binary-searches whole sizes down to
// half the base and keeps the largest that fits: base 60 with limit 45.5 gives 45. When nothing
// fits it returns half the base, rounded down, so 60 and 61 both give 30 with limit 10. The call
// limit of 7 rules out trying every size.
TEST(TextFitting, BinarySearchKeepsTheLargestWholeSizeThatFits) {
    struct Case {
        double base;
        double limit;  // sizes up to this fit
        double expected;
    };
    const Case cases[] = {
        {60, 100, 60},                                              // fits at the base size
        {60, 45, 45},  {60, 45.5, 45}, {58, 29, 29}, {60, 10, 30},  // nothing fits: half the base
        {61, 10, 30},  {61.5, 61, 61},
    };
    for (const auto& c : cases) {
        int calls = 0;
        const double size = TextFitting::fitFontSize(c.base, [&](double s) {
            ++calls;
            return s <= c.limit;
        });
        EXPECT_EQ(size, c.expected) << c.base << " " << c.limit;
        EXPECT_LE(calls, 7) << "halving, not trying every size";
    }
}

// A short name fits at the base size of 60. A long name in a small box falls to 30, half the base,
// and is cut after three lines. Widening the box raises a middle-length name, and its size stays a
// whole number.
TEST_F(PromoModelsTest, NamesFitTheirBoxBetweenHalfTheBaseAndTheBase) {
    WidgetPromoNameModel name;
    name.setMaxLines(3);
    name.setAvailableWidth(300);
    name.setAvailableHeight(200);
    name.setName(QStringLiteral("Кофе"));
    EXPECT_EQ(name.fontSize(), 60);
    EXPECT_EQ(name.horizontalAlignment(), int(Qt::AlignLeft));

    name.setName(
        QStringLiteral("Очень длинное название акции, которое никак не помещается в маленькую карточку"));
    name.setAvailableWidth(120);
    name.setAvailableHeight(60);
    EXPECT_EQ(name.fontSize(), 30);  // drawn at half the base, cut after three lines
    EXPECT_TRUE(name.styledText().contains(QStringLiteral("ОЧЕНЬ")));  // capitals by default

    // In between: a whole size, larger in a larger box.
    name.setName(QStringLiteral("Пицца за полцены каждый вторник"));
    name.setAvailableWidth(260);
    name.setAvailableHeight(120);
    const double narrow = name.fontSize();
    name.setAvailableWidth(360);
    const double wide = name.fontSize();
    EXPECT_GT(narrow, 30);
    EXPECT_LT(narrow, wide);
    EXPECT_EQ(narrow, std::floor(narrow));

    // Modern: a raw name longer than 8 characters starts 2 smaller.
    usePreset("modern");
    EXPECT_EQ(WidgetPromoNameModel::nameStyle(QStringLiteral("123456789")).fontSize, 58);
    EXPECT_EQ(WidgetPromoNameModel::nameStyle(QStringLiteral("12345678")).fontSize, 60);
    EXPECT_EQ(name.horizontalAlignment(), int(Qt::AlignHCenter));
    usePreset("classic");
    EXPECT_EQ(WidgetPromoNameModel::nameStyle(QStringLiteral("123456789")).fontSize, 70);
}

// In "SALE now @GENERAL@SALE@GENERAL@" the @GENERAL@ markers tag the second SALE, but the box goes
// to the first one in the text. It starts at x = -6, sits 11 lower plus half the font height above
// 50, is 50 - 18 = 32 high and is drawn in the accent red.
TEST_F(PromoModelsTest, HighlightsSitBehindTheFirstOccurrenceOfTheTaggedText) {
    WidgetPromoNameModel name;
    name.setMaxLines(3);
    name.setAvailableWidth(1000);
    name.setAvailableHeight(400);
    // The tagged "SALE" also opens the name: the box goes to the first one.
    name.setName(QStringLiteral("SALE now @GENERAL@SALE@GENERAL@"));
    ASSERT_EQ(name.highlights().size(), 1);
    const auto box = name.highlights()[0].value<PromoNameHighlight>();
    EXPECT_DOUBLE_EQ(box.x, -6);
    // Pragmatica moves boxes down by 11, plus the part of the glyph row below the fixed line.
    const QFont font = name.textStyle().font;
    EXPECT_DOUBLE_EQ(box.y, 11 + (QFontMetricsF(font).height() - 50) / 2);
    EXPECT_DOUBLE_EQ(box.height, 50 - 18);
    EXPECT_EQ(box.color, QColor(0xFF, 0x1E, 0x1E));
    // A tagged stretch on a later line: a box per line it covers, each on its own line.
    name.setAvailableWidth(260);
    name.setName(QStringLiteral("Два кофе @HINT@по цене одного@HINT@"));
    const QVariantList boxes = name.highlights();
    ASSERT_GE(boxes.size(), 1);
    EXPECT_EQ(boxes[0].value<PromoNameHighlight>().color, QColor(Qt::transparent));
    for (const auto& b : boxes) EXPECT_GE(b.value<PromoNameHighlight>().height, 0);
    // Styled text is escaped.
    name.setName(QStringLiteral("<b>Акция</b>"));
    EXPECT_TRUE(name.styledText().contains(QStringLiteral("&lt;B&gt;")));
}

// The same text type maps to different box colours under the default, classic and modern presets,
// and types that get no box map to transparent.
TEST_F(PromoModelsTest, HighlightColoursFollowTheVariantTable) {
    EXPECT_EQ(WidgetPromoNameModel::highlightColor(TextItemType::plain_2), QColor(0, 0, 0));
    EXPECT_EQ(WidgetPromoNameModel::highlightColor(TextItemType::tertiary), QColor(Qt::transparent));
    EXPECT_EQ(WidgetPromoNameModel::highlightColor(TextItemType::promocode), QColor(Qt::transparent));
    usePreset("classic");
    EXPECT_EQ(WidgetPromoNameModel::highlightColor(TextItemType::hint), QColor(0xFF, 0xF1, 0xDC));
    EXPECT_EQ(WidgetPromoNameModel::highlightColor(TextItemType::plain_2), QColor(Qt::transparent));
    usePreset("modern");
    EXPECT_EQ(WidgetPromoNameModel::highlightColor(TextItemType::dark_1), QColor(0x58, 0x30, 0x30));
    EXPECT_EQ(WidgetPromoNameModel::highlightColor(TextItemType::superdark), QColor(Qt::transparent));
}

// A zero weight with a unit gives a no-break space and the unit alone, and with no unit gives an
// empty text. Whole weights print as they are, and fractions print with two decimals: "1.5" with
// "кг" gives "1.50", a no-break space, then "кг".
TEST_F(PromoModelsTest, WeightAndPriceTexts) {
    struct Case {
        const char* weight;
        QString type;
        QString text;
    };
    const Case cases[] = {
        {"0", QStringLiteral("г"), QStringLiteral("\u00A0г")},
        {"250", {}, QStringLiteral("250")},
        {"0.5", {}, QStringLiteral("0.50")},
        {"1.5", QStringLiteral("кг"), QStringLiteral("1.50\u00A0кг")},
        {"0", {}, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WidgetRecommendationModel::weightTextOf(dish(QStringLiteral("x"), "1", c.weight, c.type)),
                  c.text)
            << c.weight;
    }
    // The price is grouped with a no-break space and the ruble sign follows one. With no picture
    // address the placeholder shows at once and nothing is loading.
    WidgetRecommendationModel card;
    card.setRecommendation(PromoItems::toVariant(dish(QStringLiteral("Борщ"), "1500")));
    EXPECT_EQ(card.priceText(), QStringLiteral("1\u00A0500"));
    EXPECT_EQ(card.currencyText(), QStringLiteral("\u00A0₽"));
    EXPECT_EQ(card.priceColor(), QColor(0xFF, 0x1E, 0x1E));
    EXPECT_EQ(card.currencyColor(), QColor(0x60, 0x60, 0x60));
    EXPECT_TRUE(card.showPlaceholder());  // no address: the placeholder at once
    EXPECT_FALSE(card.loading());
}

// Both cards share one size group at width 352, where the picture is 270 high. The short name fits
// at 24 on its own, but both cards draw at the long name's smaller size, which is the group's
// size.
TEST_F(PromoModelsTest, CardsOfOnePagerShareTheSmallestNameSize) {
    RecommendationSizeGroup group;
    WidgetRecommendationModel shortName;
    WidgetRecommendationModel longName;
    for (auto* card : {&shortName, &longName}) {
        card->setCardWidth(352);  // s = 2
        card->setSizeGroup(&group);
    }
    shortName.setRecommendation(PromoItems::toVariant(dish(QStringLiteral("Чай"))));
    longName.setRecommendation(PromoItems::toVariant(
        dish(QStringLiteral("Запечённый лосось с овощами гриль, соусом терияки и кунжутом"))));
    EXPECT_DOUBLE_EQ(shortName.pictureHeight(), 270);
    EXPECT_EQ(shortName.ownNameSize(), 24);
    EXPECT_LT(longName.ownNameSize(), 24);
    EXPECT_GE(longName.ownNameSize(), 10);
    EXPECT_EQ(group.fontSize(), longName.ownNameSize());
    EXPECT_EQ(shortName.nameStyle().pixelSize, longName.ownNameSize());
    // A card that goes away leaves the group.
    {
        WidgetRecommendationModel tiny;
        tiny.setCardWidth(100);
        tiny.setSizeGroup(&group);
        tiny.setRecommendation(
            PromoItems::toVariant(dish(QStringLiteral("Очень длинное название блюда дня"))));
        EXPECT_EQ(group.fontSize(), 10);
    }
    EXPECT_EQ(group.fontSize(), longName.ownNameSize());
}

// http and https addresses are recognised in any case; file addresses and the empty string are
// not. With no design value the built-in asset gets a qrc: path. A design path keeps only its file
// name under qrc:/assets/images/, is taken as SVG from a case-insensitive ending, and is not
// marked as coming from the network.
TEST(PromoItems, PlaceholderSourcesAndAddresses) {
    EXPECT_TRUE(PromoItems::isNetworkAddress(QStringLiteral("https://cdn/a.png")));
    EXPECT_TRUE(PromoItems::isNetworkAddress(QStringLiteral("HTTP://cdn/a.png")));
    EXPECT_FALSE(PromoItems::isNetworkAddress(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(PromoItems::isNetworkAddress(QString()));
    auto builtIn = PromoItems::placeholderSource(std::nullopt, QStringLiteral("assets/images/dish_stub.svg"));
    EXPECT_EQ(builtIn.url, QUrl(QStringLiteral("qrc:/assets/images/dish_stub.svg")));
    EXPECT_TRUE(builtIn.isSvg);
    EXPECT_FALSE(builtIn.fromDesign);
    auto asset = PromoItems::placeholderSource(QStringLiteral("/media/brand/Promo.SVG"), QString());
    EXPECT_EQ(asset.url, QUrl(QStringLiteral("qrc:/assets/images/Promo.SVG")));
    EXPECT_TRUE(asset.isSvg);
    EXPECT_FALSE(asset.fromNetwork);
}
