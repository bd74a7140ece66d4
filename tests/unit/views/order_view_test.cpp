/*
 * Tests the order view models built from the app context held in di. It covers WidgetOrderModel's
 * lines, title, promotion block and look signals, WidgetOrderItem's row layout and text helpers,
 * the price-width controller, and WidgetOrderSummaryModel's amounts and rounding. Contexts come
 * from fixture files or from JSON built in place and passed to setContext, after which the models
 * update themselves. describe flattens an item's rows into short strings so that whole layouts
 * compare as string lists, and lineOf builds one OrderItem from JSON for the static helpers. The
 * diff test checks that a new context only inserts, removes or changes the lines that differ.
 */
#include <QSignalSpy>
#include <functional>

#include "app/tools/tools_mapper_decimal.h"
#include "view_model_fixture.h"
#include "views/order/widget_order_model.h"
#include "views/order/widget_order_summary_model.h"
#include "views/widgets/widget_animated_counter_model.h"

namespace {
// The no-break space that the amount texts put between thousands, as in the sum 2 714.50.
const QString nbsp = QString(QChar(0x00A0));

// "kind:name|quantity|amount" per row, gaps as "gap:size", indent as leading ">" per 20.
QStringList describe(const QList<OrderRow>& rows) {
    QStringList out;
    for (const OrderRow& row : rows) {
        // Each full 20 units of indent become one '>', so 20 gives '>' and 19 gives nothing.
        const QString indent = QString(static_cast<int>(row.indent / 20), QChar('>'));
        switch (row.kind) {
            case OrderRow::Kind::Gap:
                out << indent + QStringLiteral("gap:") + QString::number(row.size);
                break;
            case OrderRow::Kind::Divider:
                out << indent + QStringLiteral("divider");
                break;
            case OrderRow::Kind::ModifierHeading:
                out << indent + QStringLiteral("heading");
                break;
            default:
                // Priced rows append quantity and amount after bars, so a quantity-1 product reads
                // "product:ПИЦЦА||450"; rows without a price show only kind and name.
                out << indent + OrderLinesModel::kindName(row.kind) + QStringLiteral(":") + row.name +
                           (row.hasPrice
                                ? QStringLiteral("|") + row.quantity + QStringLiteral("|") + row.amount
                                : QString());
        }
    }
    return out;
}

OrderItem lineOf(const char* json) {
    // Reads one order item from literal JSON, starting at the root path.
    return OrderItem::fromJson(JsonObjectReader(Json::parse(json), JsonPath()));
}

// Uses the view-model fixture's setFixture, setContext and setDesign to feed the context and
// design services.
class OrderViewTest : public ViewModelTest {};
}  // namespace

TEST_F(OrderViewTest, LinesOfTheThreeLineOrder) {
    setFixture("context_three_lines.json");
    WidgetOrderModel order;
    order.setShowServiceIcons(false);
    order.componentComplete();
    ASSERT_EQ(order.lines()->rowCount(), 3);
    // The order as the context service holds it, used to call the row helpers directly.
    const Order& held = *di.get<ServiceAppContext>()->appContext()->order;

    // Not split: the line's modifiers, then the primary's, under one heading; quantity 0 shows only
    // the name, a cost of 0 shows 0 without "+ ".
    EXPECT_EQ(describe(WidgetOrderItem::rows(held.orderItems[0], true, false)),
              (QStringList{"product:ПИЦЦА||450", ">gap:10", ">heading", ">gap:15", ">modifier:СЫР|1|0",
                           ">gap:12", ">modifier:БЕЗ ЛУКА", ">gap:12", ">modifier:СОУС|2|+ 30", "gap:17"}));
    // An empty second half does not split; the bracketed part goes with the blanks around it.
    EXPECT_EQ(describe(WidgetOrderItem::rows(held.orderItems[1], false, false)),
              (QStringList{"product:СУПДНЯ|2|300", "gap:12"}));
    // Split: the heading row has no price, then both halves indented; no gap after the last line.
    EXPECT_EQ(describe(WidgetOrderItem::rows(held.orderItems[2], false, true)),
              (QStringList{"product:ПОЛОВИНА А", ">gap:10", ">heading", ">gap:15",
                           ">modifier:БОРТ|1|+ 1" + nbsp + "234", ">gap:20", ">divider", ">gap:20",
                           ">product:ПОЛОВИНА А|0.50|350.50", ">gap:20", ">divider", ">gap:20",
                           ">product:ПОЛОВИНА Б|0.50|350"}));
    // Top padding: 0 on the first line's product rows, 12 on the others.
    EXPECT_EQ(WidgetOrderItem::rows(held.orderItems[0], true, false).first().size, 0);
    // The last row here is ПОЛОВИНА Б, a product row, so its size is its top padding, not a gap.
    EXPECT_EQ(WidgetOrderItem::rows(held.orderItems[2], false, true).last().size, 12);

    // One cell per priced row: ПИЦЦА, СЫР and СОУС, since БЕЗ ЛУКА has no price.
    EXPECT_EQ(WidgetOrderItem::priceCellCount(held.orderItems[0]), 3);
    EXPECT_EQ(WidgetOrderItem::priceCellCount(held.orderItems[1]), 1);
    // The split line's unpriced heading row adds no cell, so БОРТ and the two halves make 3.
    EXPECT_EQ(WidgetOrderItem::priceCellCount(held.orderItems[2]), 3);
    // The order expects every cell: 3 + 1 + 3 = 7.
    EXPECT_EQ(order.priceWidth()->expectedCellCount(), 7);
    EXPECT_EQ(order.title(), "ЗАКАЗ № 42");

    // The list hands the rows over coloured: every quantity and product amount in the names' colour,
    // only a modifier's amount in the modifier-amount colour, lit when its cost is above 0.
    struct Colours {
        const char* preset;
        QRgb name, lit, dim;
    };
    const Colours variants[] = {{"basic", 0xFF101010, 0xFF606060, 0xFF606060},
                                {"classic", 0xFFF8F8F8, 0xFFF4B500, 0xFF808080},
                                {"modern", 0xFF202020, 0xFFFFEEB1, 0xFF583030}};
    for (const Colours& v : variants) {
        SCOPED_TRACE(v.preset);
        setDesign(v.preset);
        // Rows 0, 4 and 8 of the first line are ПИЦЦА, СЫР and СОУС in the layout above; gaps and
        // the heading fill the rest.
        const QVariantList rows =
            order.lines()->data(order.lines()->index(0), OrderLinesModel::RowsRole).toList();
        const auto colour = [&rows](int row, const char* key) {
            return rows[row].toMap()[QLatin1String(key)].value<QColor>();
        };
        const QColor name = QColor::fromRgba(v.name);
        EXPECT_EQ(order.nameColor(), name);
        EXPECT_EQ(colour(0, "quantityColor"), name);  // ПИЦЦА||450
        EXPECT_EQ(colour(0, "amountColor"), name);
        EXPECT_EQ(colour(4, "quantityColor"), name);  // СЫР|1|0
        // СЫР costs 0, so its amount is dim; in basic the dim and lit colours are the same value.
        EXPECT_EQ(colour(4, "amountColor"), QColor::fromRgba(v.dim));
        EXPECT_EQ(colour(8, "quantityColor"), name);  // СОУС|2|+ 30
        EXPECT_EQ(colour(8, "amountColor"), QColor::fromRgba(v.lit));
    }
}

TEST_F(OrderViewTest, NamesAndQuantities) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case names[] = {{"Пицца [S] ", "ПИЦЦА"},
                          {"Суп [без лука] дня", "СУПДНЯ"},
                          {"[только скобки]", ""},
                          {" Кофе [L][x2] ", "КОФЕ"},
                          {"Чай [без закрытия", "ЧАЙ [БЕЗ ЗАКРЫТИЯ"}};
    // Names are upper-cased and trimmed, and every closed bracket group is stripped along with the
    // blanks next to it. An unclosed bracket is kept as text, and a name made only of brackets
    // becomes empty.
    for (const auto& c : names)
        EXPECT_EQ(WidgetOrderItem::productName(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown));
    // Quantity 1 shows nothing, whole numbers show no decimals, and fractions show two.
    EXPECT_EQ(WidgetOrderItem::quantityText(Decimal(1)), "");
    EXPECT_EQ(WidgetOrderItem::quantityText(Decimal(2)), "2");
    EXPECT_EQ(WidgetOrderItem::quantityText(Decimal::parse(std::string("0.5"))), "0.50");
    EXPECT_EQ(WidgetOrderItem::quantityText(Decimal(0)), "0");
    // Only a positive modifier cost gets the "+ " prefix; zero and negatives show the plain
    // number.
    EXPECT_EQ(WidgetOrderItem::modifierAmountText(Decimal(30)), "+ 30");
    EXPECT_EQ(WidgetOrderItem::modifierAmountText(Decimal(0)), "0");
    EXPECT_EQ(WidgetOrderItem::modifierAmountText(Decimal(-5)), "-5");

    // A line without primary in the JSON: an empty product with quantity 0.
    const OrderItem empty = lineOf(R"({"modifiers": []})");
    // Even with both flags set, the result is a single row, with no heading, gaps or halves.
    EXPECT_EQ(describe(WidgetOrderItem::rows(empty, true, true)), (QStringList{"product:|0|0"}));
    // A split line whose halves have no modifiers and whose own modifier has quantity 1: 3 cells.
    const OrderItem split =
        lineOf(R"({"primary": {"name": "A", "cost": 1}, "secondary": {"name": "B", "cost": 2},
                                       "modifiers": [{"name": "M", "quantity": 1, "cost": 3}]})");
    // The cells are M, A and B, one each; the split's heading row has none.
    EXPECT_EQ(WidgetOrderItem::priceCellCount(split), 3);
}

TEST_F(OrderViewTest, ThePriceColumnCompletesOncePerOrder) {
    setFixture("context_three_lines.json");
    WidgetOrderModel order;
    order.componentComplete();
    // A reference, so the same controller is checked after setFixture resets it below.
    WidgetOrderItemPriceWidthController& controller = *order.priceWidth();
    QSignalSpy changes(&order, &WidgetOrderModel::changed);
    QSignalSpy scrolls(&order, &WidgetOrderModel::scrollToEndRequested);
    EXPECT_DOUBLE_EQ(controller.minWidth(), 70);
    // These are six of the seven expected cells; the largest width so far is 120.25.
    const double widths[] = {70, 88.5, 70, 70, 120.25, 70};
    for (double width : widths) controller.checkWidth(width);
    EXPECT_FALSE(controller.completed());
    EXPECT_EQ(changes.size(), 0);
    // The seventh width completes the column: minWidth becomes the largest measured width, 120.25,
    // and the model emits changed once to rebuild at it.
    controller.checkWidth(90);
    EXPECT_TRUE(controller.completed());
    EXPECT_DOUBLE_EQ(controller.minWidth(), 120.25);
    EXPECT_EQ(changes.size(), 1);  // one rebuild at the common width
    EXPECT_EQ(linesContaining("Orders fullCreated maxWidth[120.25]"), 1);
    controller.checkWidth(500);  // cells laid out at the common width are not measured again
    EXPECT_DOUBLE_EQ(controller.minWidth(), 120.25);
    EXPECT_EQ(scrolls.size(), 0);  // the first build does not scroll

    // A new context: the measurements start again and the list scrolls to its end.
    setFixture("context_three_lines.json");
    EXPECT_FALSE(controller.completed());
    // Measured count is 0 while 7 are expected, so the next seven checkWidth calls run the
    // completion again.
    EXPECT_EQ(controller.measuredCellCount(), 0);
    EXPECT_EQ(controller.expectedCellCount(), 7);
    EXPECT_DOUBLE_EQ(controller.minWidth(), 70);
    EXPECT_EQ(scrolls.size(), 1);
    // So does a change of the service icons.
    order.setShowServiceIcons(true);
    EXPECT_EQ(scrolls.size(), 2);
    EXPECT_TRUE(order.showServiceIcons());

    // An order without lines never completes; a measured width of 0 writes "null".
    WidgetOrderItemPriceWidthController alone;
    // With one expected cell, a single checkWidth completes the controller; a width of 0 leaves
    // minWidth at 70.
    alone.setExpectedCellCount(1);
    alone.checkWidth(0);
    EXPECT_TRUE(alone.completed());
    EXPECT_DOUBLE_EQ(alone.minWidth(), 70);
    EXPECT_EQ(linesContaining("Orders fullCreated maxWidth[null]"), 1);
}

TEST_F(OrderViewTest, TheLargeOrderListsEveryLine) {
    setFixture("context_large.json");
    WidgetOrderModel order;
    order.componentComplete();
    // Every one of the 200 items becomes a list row, and IsLastRole is set on row 199 but not on
    // row 198.
    ASSERT_EQ(order.lines()->rowCount(), 200);
    EXPECT_TRUE(order.lines()->data(order.lines()->index(199), OrderLinesModel::IsLastRole).toBool());
    EXPECT_FALSE(order.lines()->data(order.lines()->index(198), OrderLinesModel::IsLastRole).toBool());
    EXPECT_EQ(order.title(), "ЗАКАЗ № 1042");
    int expected = 0;
    // The expected cell count is the sum of priceCellCount over all items; a total above 200 means
    // some items give more than one cell.
    for (const OrderItem& item : di.get<ServiceAppContext>()->appContext()->order->orderItems)
        expected += WidgetOrderItem::priceCellCount(item);
    EXPECT_EQ(order.priceWidth()->expectedCellCount(), expected);
    EXPECT_GT(expected, 200);
}

TEST_F(OrderViewTest, PromotionBlock) {
    struct Case {
        const char* loyalty;
        bool client;
        bool shown;
        int promotions;
        bool bonuses;
        const char* prefix;
        const char* heading;
    };
    // In the first case, loyalty off hides the block, yet promotionsCount still gives 3. In the
    // third case, a promotion and an applied name carrying @hide_promo@ bring the count to 0,
    // although promotionsApplied is 2. The "+ " prefix comes only with earned points above 0, and
    // the heading depends only on whether a client is set.
    const Case cases[] = {
        {R"({"loyaltyEnabled": false, "bonusEarnEnabled": true, "promotionsApplied": 3, "orderPointsEarned": 5})",
         true, false, 3, false, "+ ", "ВАМ БУДЕТ НАЧИСЛЕНО"},
        {R"({"loyaltyEnabled": true, "bonusEarnEnabled": false, "promotionsApplied": 2})", false, true, 2,
         false, "", "СТАНЬТЕ УЧАСТНИКОМ ПРОГРАММЫ ЛОЯЛЬНОСТИ И ПОЛУЧИТЕ"},
        {R"({"loyaltyEnabled": true, "bonusEarnEnabled": true, "promotionsApplied": 2,
             "promotions": [{"name": "@hide_promo@Служебная"}], "promotionsAppliedNames": ["x@hide_promo@"],
             "orderPointsEarned": 0})",
         true, true, 0, true, "", "ВАМ БУДЕТ НАЧИСЛЕНО"},
        {R"({"loyaltyEnabled": true, "bonusEarnEnabled": true, "promotionsApplied": 1, "orderPointsEarned": 1500})",
         false, true, 1, true, "+ ", "СТАНЬТЕ УЧАСТНИКОМ ПРОГРАММЫ ЛОЯЛЬНОСТИ И ПОЛУЧИТЕ"},
    };
    for (const auto& c : cases) {
        Json context = Json::parse(R"({"order": {"orderItems": []}})");
        context["order"]["loyalty"] = Json::parse(c.loyalty);
        if (c.client) context["order"]["client"] = Json::parse(R"({"name": "Анна"})");
        // The model is created after setContext, so it starts from this case's order.
        setContext(context);
        WidgetOrderModel order;
        order.componentComplete();
        SCOPED_TRACE(c.loyalty);
        EXPECT_EQ(order.promotionBlockShown(), c.shown);
        EXPECT_EQ(order.promotionsCount(), c.promotions);
        EXPECT_EQ(order.bonusesShown(), c.bonuses);
        EXPECT_EQ(order.bonusesPrefix(), c.prefix);
        EXPECT_EQ(order.bonusesHeading(), QString::fromUtf8(c.heading));
        // Promotions and bonuses each light up only when their count or points are above 0;
        // otherwise they are grey D8D8D8.
        EXPECT_EQ(order.promotionsBackground(),
                  c.promotions > 0 ? QColor(0xFF, 0x1E, 0x1E) : QColor(0xD8, 0xD8, 0xD8));
        const bool lit = order.bonusesPoints() > 0;
        EXPECT_EQ(order.bonusesBackground(), lit ? QColor(0xFE, 0xC0, 0x01) : QColor(0xD8, 0xD8, 0xD8));
        EXPECT_EQ(order.bonusesText(), lit ? QColor(0x10, 0x10, 0x10) : QColor(0xFF, 0xFF, 0xFF));
    }
    // The bonuses counter's text: a plain blank between the thousands, no decimals.
    EXPECT_EQ(WidgetAnimatedCounterModel::format(1500, 0, QStringLiteral(" ")), "1 500");
}

// Every laid-out row binds to the look: a context that leaves colours and styles as they were does not
// notify it.
TEST_F(OrderViewTest, TheLookIsNotifiedOnlyWhenItDiffers) {
    setFixture("context_three_lines.json");
    WidgetOrderModel order;
    order.componentComplete();
    QSignalSpy looks(&order, &WidgetOrderModel::lookChanged);
    QSignalSpy changes(&order, &WidgetOrderModel::changed);
    Json context = fixtureJson("context_three_lines.json");
    // A new number changes only the title: changed fires once and lookChanged not at all.
    context["order"]["number"] = "77";
    setContext(context);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(looks.size(), 0);
    EXPECT_TRUE(order.title().endsWith(" 77"));
    // Lit promotions and another variant change it.
    context["order"]["loyalty"] = Json::parse(R"({"loyaltyEnabled": true, "promotionsApplied": 1})");
    setContext(context);
    EXPECT_EQ(looks.size(), 1);
    EXPECT_EQ(order.promotionsBackground(), QColor(0xFF, 0x1E, 0x1E));
    setDesign("classic");
    EXPECT_EQ(looks.size(), 2);
    EXPECT_EQ(order.titleBarColor(), QColor(0xD1, 0xB1, 0x55));
}

TEST_F(OrderViewTest, SummaryRowsAndTheRoundedTotal) {
    setFixture("context_three_lines.json");
    WidgetOrderSummaryModel summary;
    summary.componentComplete();
    // The sum of the three lines, 2 714.50, with a no-break space between thousands.
    EXPECT_EQ(summary.sumText(), "2" + nbsp + "714.50");
    // An em dash marks a discount; the 150 discount has no fraction, so it shows 0 decimals.
    EXPECT_EQ(summary.discountPrefix(), "\u2014");
    EXPECT_DOUBLE_EQ(summary.discountValue(), 150);
    EXPECT_EQ(summary.discountDecimals(), 0);
    EXPECT_EQ(summary.discountColor(), QColor(0x43, 0xAF, 0x00));
    EXPECT_EQ(summary.discountCurrencyColor(), QColor(0, 0, 0));
    // 99.999 points are subtracted as 100.00 and shown as such, so the rows add up.
    EXPECT_EQ(summary.pointsText(), "100");
    // The total is the sum minus the discount minus the rounded points: 2714.50 − 150 − 100 =
    // 2464.50, shown with 2 decimals.
    EXPECT_DOUBLE_EQ(summary.totalValue(), 2464.5);
    EXPECT_EQ(summary.totalDecimals(), 2);
    EXPECT_EQ(summary.totalLabel(), "ИТОГО");
    // With "." as the thousands separator, the counter writes a decimal comma: 2.464,50.
    EXPECT_EQ(WidgetAnimatedCounterModel::format(summary.totalValue(), summary.totalDecimals(), "."),
              "2.464,50");

    struct Case {
        const char* rule;
        const char* sum;
        const char* discount;
        double spent;
        const char* total;
    };
    // Down floors the total, Up raises it to the next whole number, and None keeps the cents.
    // Spent points are first rounded half up to cents, so 0.005 subtracts 0.01 (100 − 12.5 − 0.01
    // = 87.49) and 2.675 subtracts 2.68 (10 − 2.68 = 7.32). A negative total of −0.20 becomes 0
    // under Up and −1 under Down.
    const Case cases[] = {
        {"Down", "1234.56", "0", 0, "1234"},    {"Up", "1234.56", "0", 0, "1235"},
        {"None", "1234.56", "0", 0, "1234.56"}, {"None", "100", "12.5", 0.005, "87.49"},
        {"Down", "100", "0", 99.999, "0"},      {"None", "10", "0", 2.675, "7.32"},
        {"Up", "0.10", "0.3", 0, "0"},          {"Down", "0.10", "0.3", 0, "-1"},
    };
    for (const auto& c : cases) {
        Json context =
            Json::parse(R"({"order": {"orderItems": [{"primary": {"name": "x", "quantity": 1}}]}})");
        context["roundingRule"] = c.rule;
        context["order"]["orderItems"][0]["primary"]["cost"] = c.sum;
        context["order"]["discountAmount"] = c.discount;
        context["order"]["loyalty"] = Json{{"orderPointsSpent", c.spent}};
        setContext(context);
        const auto held = di.get<ServiceAppContext>()->appContext();
        EXPECT_EQ(WidgetOrderSummaryModel::roundedTotal(*held->order, held->roundingRule).toString(), c.total)
            << c.rule << " " << c.sum << " " << c.discount << " " << c.spent;
    }
}

// Classic puts the order on its colorBasic080808 scaffold, in both themes: the summary's labels and its
// zero amounts must not take that colour.
TEST_F(OrderViewTest, ClassicSummaryShowsOnItsScaffold) {
    struct Case {
        const char* theme;
        QRgb scaffold, text, dim;
    } cases[] = {{"dark", 0xFF080808, 0xFFF8F8F8, 0xFF808080}, {"light", 0xFFF8F8F8, 0xFF080808, 0xFF808080}};
    // An empty order keeps the summary's amounts at zero, so the zero-amount colours apply.
    setContext(Json::parse(R"({"order": {"orderItems": []}})"));
    WidgetOrderSummaryModel summary;
    summary.componentComplete();
    const auto design = di.get<ServiceZarvinDesign>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        design->setDesignConfigType(QStringLiteral("classic"));
        design->setDesignConfigColor(QString::fromLatin1(c.theme));
        // configSwitch runs only the lambda for the active variant; basic and modern would give an
        // invalid QColor, so only classic can match.
        const QColor scaffold =
            configSwitch([](const DesignConfigBasic&) { return QColor(); },
                         [](const DesignConfigClassic& v) { return v.colorBasic080808(); },
                         [](const DesignConfigModern&) { return QColor(); });
        EXPECT_EQ(scaffold, QColor::fromRgba(c.scaffold));
        EXPECT_EQ(summary.textColor(), QColor::fromRgba(c.text));
        // Zero discount and zero points take the dim grey 808080 in both themes, while the labels
        // take the text colour opposite to the scaffold.
        EXPECT_EQ(summary.discountColor(), QColor::fromRgba(c.dim));
        EXPECT_EQ(summary.discountCurrencyColor(), QColor::fromRgba(c.dim));
        EXPECT_EQ(summary.pointsColor(), QColor::fromRgba(c.dim));
    }
}

TEST_F(OrderViewTest, SummaryWithoutContextAndWithoutDiscount) {
    WidgetOrderModel order;
    order.componentComplete();
    // Without a context, the title has no number and no trailing blank.
    EXPECT_EQ(order.title(), "ЗАКАЗ №");
    EXPECT_EQ(order.lines()->rowCount(), 0);
    EXPECT_FALSE(order.promotionBlockShown());
    WidgetOrderSummaryModel summary;
    summary.componentComplete();
    EXPECT_EQ(summary.sumText(), "0");
    EXPECT_EQ(summary.discountPrefix(), "");
    // With no discount there is no prefix, and both the amount and the currency are grey D8D8D8.
    EXPECT_EQ(summary.discountColor(), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(summary.discountCurrencyColor(), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(summary.pointsText(), "0");
    EXPECT_DOUBLE_EQ(summary.totalValue(), 0);
    EXPECT_EQ(summary.totalDecimals(), 0);

    setContext(Json::parse(R"({"order": {"orderItems": [], "discountAmount": "12.5", "number": ""}})"));
    EXPECT_EQ(order.title(), "ЗАКАЗ № ");  // an empty number still adds the blank
    // A fractional discount shows 2 decimals, so 12.5 becomes 12.50.
    EXPECT_EQ(summary.discountDecimals(), 2);
    EXPECT_EQ(WidgetAnimatedCounterModel::format(summary.discountValue(), summary.discountDecimals(), " "),
              "12.50");
    setDesign("modern");
    // Modern draws the discount and the total in the same colour, FFDC60.
    EXPECT_EQ(summary.discountColor(), QColor(0xFF, 0xDC, 0x60));
    EXPECT_EQ(summary.totalColor(), QColor(0xFF, 0xDC, 0x60));
}

TEST_F(OrderViewTest, ANewContextChangesOnlyTheLinesThatDiffer) {
    // Each case starts from the fixture, builds a fresh model, then sets an edited context and
    // counts the model's signals.
    const Json base = fixtureJson("context_three_lines.json");
    // A copy of the second item that differs from it only by name.
    Json extraLine = base["order"]["orderItems"][1];
    extraLine["primary"]["name"] = "Чай";
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        int inserted, removed, changed;  // rows, -1: none
        int count;
    };
    // inserted and removed are the row numbers expected in the single signal of each kind; changed
    // is the one row whose RowsRole data changes.
    const Case cases[] = {
        {"one more line in the middle", [&](Json& items) { items.insert(items.begin() + 1, extraLine); }, 1,
         -1, -1, 4},
        {"a line less", [](Json& items) { items.erase(items.begin() + 1); }, -1, 1, -1, 2},
        {"a renamed line", [](Json& items) { items[1]["primary"]["name"] = "Борщ"; }, -1, -1, 1, 3},
        {"the same order", [](Json&) {}, -1, -1, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setContext(base);
        WidgetOrderModel order;
        order.componentComplete();
        OrderLinesModel& lines = *order.lines();
        QList<QVariant> before;
        for (int i = 0; i < lines.rowCount(); ++i)
            before << lines.data(lines.index(i), OrderLinesModel::RowsRole);
        // The storage pointers of the first and last lines' row lists, compared after the update
        // to tell a kept list from a rebuilt equal one.
        const QVariant* firstMaps = lines.lines().front().constData();
        const QVariant* lastMaps = lines.lines().back().constData();

        QSignalSpy resets(&lines, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&lines, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&lines, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(&lines, &QAbstractItemModel::dataChanged);
        Json next = base;
        c.edit(next["order"]["orderItems"]);
        setContext(next);

        EXPECT_EQ(resets.size(), 0);
        ASSERT_EQ(lines.rowCount(), c.count);
        // At most one insert signal is allowed, and the first and last rows it reports must both
        // be the new row.
        ASSERT_EQ(inserts.size(), c.inserted < 0 ? 0 : 1);
        if (c.inserted >= 0) {
            EXPECT_EQ(inserts[0][1].toInt(), c.inserted);
            EXPECT_EQ(inserts[0][2].toInt(), c.inserted);
        }
        ASSERT_EQ(removes.size(), c.removed < 0 ? 0 : 1);
        if (c.removed >= 0) EXPECT_EQ(removes[0][1].toInt(), c.removed);
        // Rows content changes only where a line changed; the first and last marks may be re-read.
        QList<int> rowsChanged;
        for (const auto& signal : changes) {
            // The third argument of dataChanged lists the roles; only signals that include
            // RowsRole count as content changes.
            const auto roles = signal[2].value<QList<int>>();
            if (roles.contains(OrderLinesModel::RowsRole)) rowsChanged << signal[0].toModelIndex().row();
        }
        EXPECT_EQ(rowsChanged, c.changed < 0 ? QList<int>{} : QList<int>{c.changed});
        // The first line and the last one are the same as before in every case.
        EXPECT_EQ(lines.data(lines.index(0), OrderLinesModel::RowsRole), before.front());
        EXPECT_EQ(lines.data(lines.index(c.count - 1), OrderLinesModel::RowsRole), before.back());
        // Kept lines keep their very maps, not equal new ones.
        EXPECT_EQ(lines.lines().front().constData(), firstMaps);
        EXPECT_EQ(lines.lines().back().constData(), lastMaps);
        EXPECT_TRUE(lines.data(lines.index(c.count - 1), OrderLinesModel::IsLastRole).toBool());
        // Only the new last row is marked last, which also holds after a removal makes row 1 the
        // end.
        EXPECT_FALSE(lines.data(lines.index(c.count - 2), OrderLinesModel::IsLastRole).toBool());
    }
}

TEST_F(OrderViewTest, NewModifierColoursReachTheKeptLines) {
    // The modifier sits inside the primary here; Сметана costs 30, so its amount takes the second
    // of the three colours given to setLines.
    const QList<OrderItem> items{
        lineOf(
            R"({"primary":{"name":"Суп","quantity":1,"cost":"450","modifiers":[{"name":"Сметана","quantity":1,"cost":30}]}})"),
        lineOf(R"({"primary":{"name":"Чай","quantity":1,"cost":"100"}})")};
    OrderLinesModel lines;
    lines.setLines(items, {QColor(Qt::black), QColor(Qt::red), QColor(Qt::gray)});
    QSignalSpy changes(&lines, &QAbstractItemModel::dataChanged);
    // The items are the same and only the second colour changes; the test expects exactly one
    // dataChanged for this update.
    lines.setLines(items, {QColor(Qt::black), QColor(Qt::blue), QColor(Qt::gray)});

    ASSERT_EQ(changes.size(), 1);
    QStringList colours;
    // Collects amountColor from the first line's modifier rows, which are identified by their kind
    // string.
    for (const QVariant& row : lines.lines().front()) {
        const QVariantMap map = row.toMap();
        if (map.value(QStringLiteral("kind")) == QStringLiteral("modifier"))
            colours << map.value(QStringLiteral("amountColor")).value<QColor>().name();
    }
    EXPECT_EQ(colours, QStringList{QColor(Qt::blue).name()});
}
