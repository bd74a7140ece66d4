/*
 * Checks AppContext's JSON reading and writing, and a few rules of its models. The reader is tried
 * on an empty object, on fixture files and on inline cases. These cover the accepted forms of
 * decimals, integers and enums, a fallback key for settings, and wrong types that make fromJson
 * throw a JsonReadError naming the path to the bad value. The writer is checked for key order, for
 * leaving out absent values, for its decimal texts, and for a round trip through text that must
 * give equal contexts. The model tests cover when a ProductItem is empty and what its total is,
 * the count of visible applied promotions, and how a promotion name splits into typed text items.
 */
#include "app/models/app_context.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/models/promotion_visibility.h"
#include "test_paths.h"

namespace {

// A file that cannot be opened adds a failure and gives empty text.
std::string fixtureText(const char* name) {
    QFile file(fixturesPath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

AppContext readFixture(const char* name) {
    return AppContext::fromJson(Json::parse(fixtureText(name)));
}

// Every inline case is parsed and then read here.
AppContext read(const char* json) {
    return AppContext::fromJson(Json::parse(json));
}

// Decimals are built from text, so values such as 0.1 and 12.5 are exact.
Decimal dec(const char* text) {
    return Decimal::parse(std::string(text));
}

// Returns the keys in the order the object keeps them, which lets the writer's key order be
// compared.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> result;
    for (const auto& [key, value] : object.items()) result.push_back(key);
    return result;
}

}  // namespace

// Absent keys give empty optionals, an empty image list and rounding down.
TEST(AppContextReader, EmptyObjectGivesDefaults) {
    const AppContext context = read("{}");
    EXPECT_FALSE(context.terminalId);
    EXPECT_FALSE(context.order);
    EXPECT_FALSE(context.settings);
    EXPECT_TRUE(context.greetingPromoImages.isEmpty());
    EXPECT_EQ(context.roundingRule, RoundingRule::down);
    EXPECT_FALSE(context.isPaymentScreen());
    // Writing an empty context still emits the rounding rule and the image list, in that order.
    EXPECT_EQ(context.toJson().dump(), R"({"roundingRule":"Down","greetingPromoImages":[]})");
}

TEST(AppContextReader, SmallFixture) {
    const AppContext context = readFixture("context_small.json");
    EXPECT_EQ(context.terminalId, QStringLiteral("terminal-7"));
    EXPECT_EQ(context.roundingRule, RoundingRule::up);
    EXPECT_EQ(context.greetingPromoImages.size(), 2);
    EXPECT_EQ(context.orderOpened, true);
    EXPECT_FALSE(context.isPaymentScreen());
    ASSERT_TRUE(context.order);
    const Order& order = *context.order;
    EXPECT_FALSE(order.isPayed());
    EXPECT_FALSE(order.client);
    EXPECT_EQ(order.number, QStringLiteral("17"));
    EXPECT_EQ(order.discountAmount, dec("12.5"));
    ASSERT_EQ(order.orderItems.size(), 1);
    EXPECT_EQ(order.orderItems[0].itemType, 1);
    EXPECT_EQ(order.orderItems[0].primary.price, dec("999.9"));
    ASSERT_TRUE(order.orderItems[0].secondary);
    // 100 + 20 (primary and its modifier) + 50 (secondary) + 5 (line modifier); prices and quantities
    // would give thousands if they were multiplied.
    EXPECT_EQ(order.getTotalPrice(), Decimal(175));
    EXPECT_EQ(order.loyalty.promotions.size(), 2);
    // Two promotions are read, but only one counts as a visible applied promotion; the rule is
    // checked in VisiblePromotionsApplied below.
    EXPECT_EQ(visiblePromotionsApplied(order.loyalty), 1);
    ASSERT_TRUE(context.settings);
    EXPECT_EQ(context.settings->sessionExpirationTimeMinutes, 30);
}

TEST(AppContextReader, PaidOrderWithClient) {
    const AppContext context = readFixture("context_paid_client.json");
    // isPaymentScreen follows the current-screen string, which must match with exact case, as the
    // inline cases below show.
    EXPECT_TRUE(context.isPaymentScreen());
    EXPECT_EQ(context.roundingRule, RoundingRule::none);
    ASSERT_TRUE(context.order);
    EXPECT_TRUE(context.order->isPayed());
    ASSERT_TRUE(context.order->client);
    EXPECT_EQ(context.order->client->name, QStringLiteral("Анна"));
    EXPECT_EQ(context.order->getTotalPrice(), dec("490.5"));
    const Loyalty& loyalty = context.order->loyalty;
    EXPECT_EQ(loyalty.clientPointsAvailable, 1200);
    // Points spent are kept as a floating value, while the other point counts are integers.
    EXPECT_EQ(loyalty.orderPointsSpent, 3.0);
    EXPECT_TRUE(loyalty.bonusEarnEnabled);
    ASSERT_EQ(loyalty.recommendations.size(), 1);
    EXPECT_EQ(loyalty.recommendations[0].weight, Decimal(150));
    EXPECT_EQ(loyalty.recommendations[0].weightType, QStringLiteral("г"));
    EXPECT_EQ(context.settings->sessionExpirationTimeMinutes, 45);  // the right key wins, cut toward zero
}

TEST(AppContextReader, LargeOrder) {
    const AppContext context = readFixture("context_large.json");
    ASSERT_TRUE(context.order);
    EXPECT_EQ(context.order->orderItems.size(), 200);
    EXPECT_EQ(context.order->getTotalPrice(), dec("194752.75"));  // summed by tools/gen_context_fixtures.py
}

TEST(AppContextReader, AcceptedValues) {
    struct Case {
        const char* json;
        std::function<void(const AppContext&)> check;
    };
    // A null or absent session_expiration_time_minutes falls back to the misspelt
    // sessio_expiration_time_minutes; the correct key wins when both are set, and 45.9 is cut to
    // 45. Discount amounts are taken as numbers or as decimal text, with or without an exponent. A
    // large integer such as 9007199254740993, which a double cannot hold, keeps every digit.
    const Case cases[] = {
        {R"({"roundingRule": null})",
         [](const AppContext& c) { EXPECT_EQ(c.roundingRule, RoundingRule::down); }},
        {R"({"roundingRule": "Up"})",
         [](const AppContext& c) { EXPECT_EQ(c.roundingRule, RoundingRule::up); }},
        {R"({"roundingRule": "None"})",
         [](const AppContext& c) { EXPECT_EQ(c.roundingRule, RoundingRule::none); }},
        {R"({"settings": {"sessio_expiration_time_minutes": 30}})",
         [](const AppContext& c) { EXPECT_EQ(c.settings->sessionExpirationTimeMinutes, 30); }},
        {R"({"settings": {"session_expiration_time_minutes": 60, "sessio_expiration_time_minutes": 30}})",
         [](const AppContext& c) { EXPECT_EQ(c.settings->sessionExpirationTimeMinutes, 60); }},
        {R"({"settings": {"session_expiration_time_minutes": null, "sessio_expiration_time_minutes": 20}})",
         [](const AppContext& c) { EXPECT_EQ(c.settings->sessionExpirationTimeMinutes, 20); }},
        {R"({"settings": {"session_expiration_time_minutes": 45.9}})",
         [](const AppContext& c) { EXPECT_EQ(c.settings->sessionExpirationTimeMinutes, 45); }},
        {R"({"settings": {}})",
         [](const AppContext& c) { EXPECT_FALSE(c.settings->sessionExpirationTimeMinutes); }},
        {R"({"order": {"discountAmount": "12.50"}})",
         [](const AppContext& c) { EXPECT_EQ(c.order->discountAmount, dec("12.5")); }},
        {R"({"order": {"discountAmount": 12.5}})",
         [](const AppContext& c) { EXPECT_EQ(c.order->discountAmount, dec("12.5")); }},
        {R"({"order": {"discountAmount": "12.5"}})",
         [](const AppContext& c) { EXPECT_EQ(c.order->discountAmount, dec("12.5")); }},
        {R"({"order": {"discountAmount": 1.25e1}})",
         [](const AppContext& c) { EXPECT_EQ(c.order->discountAmount, dec("12.5")); }},
        {R"({"order": {"discountAmount": "125E-1"}})",
         [](const AppContext& c) { EXPECT_EQ(c.order->discountAmount, dec("12.5")); }},
        {R"({"order": {"discountAmount": 0.1}})",
         [](const AppContext& c) { EXPECT_EQ(c.order->discountAmount.toStdString(), "0.1"); }},
        {R"({"order": {"discountAmount": 9007199254740993}})",
         [](const AppContext& c) { EXPECT_EQ(c.order->discountAmount.toStdString(), "9007199254740993"); }},
        {R"({"order": {}})",
         [](const AppContext& c) {
             // An order object with no fields gives a zero discount, default loyalty and a zero
             // total.
             EXPECT_TRUE(c.order->discountAmount.isZero());
             EXPECT_EQ(c.order->loyalty.toJson(), Loyalty().toJson());  // absent loyalty: all defaults
             EXPECT_EQ(c.order->getTotalPrice(), Decimal(0));
         }},
        {R"({"order": {"loyalty": {"clientPointsTotal": 12.9, "orderPointsSpent": 3, "clientPointsAvailable": -12.9}}})",
         [](const AppContext& c) {
             // Fractional point counts are cut toward zero: 12.9 gives 12, and -12.9 gives -12,
             // not -13.
             EXPECT_EQ(c.order->loyalty.clientPointsTotal, 12);
             EXPECT_EQ(c.order->loyalty.clientPointsAvailable, -12);
             // An integer 3 is accepted where a floating value is kept.
             EXPECT_EQ(c.order->loyalty.orderPointsSpent, 3.0);
         }},
        {R"({"order": {"orderItems": [{}]}})",
         [](const AppContext& c) {
             const OrderItem& line = c.order->orderItems[0];
             // An empty line object gives an empty primary product, no secondary, and item type 0.
             EXPECT_TRUE(line.primary.isEmpty());
             EXPECT_FALSE(line.secondary);
             EXPECT_EQ(line.itemType, 0);
         }},
        {R"({"terminalId": null, "order": {"client": null, "number": null, "orderItems": null}})",
         [](const AppContext& c) {
             // An explicit null is read as absent for optional fields and as empty for the list of
             // items.
             EXPECT_FALSE(c.terminalId);
             EXPECT_FALSE(c.order->client);
             EXPECT_FALSE(c.order->number);
             EXPECT_TRUE(c.order->orderItems.isEmpty());
         }},
        {R"({"currentOvraScreen": "OrderPayScreen"})",
         [](const AppContext& c) { EXPECT_TRUE(c.isPaymentScreen()); }},
        {R"({"currentOvraScreen": "orderPayScreen"})",
         [](const AppContext& c) { EXPECT_FALSE(c.isPaymentScreen()); }},
        {R"({"order": {"status": "closed"}})", [](const AppContext& c) { EXPECT_FALSE(c.order->isPayed()); }},
    };
    // A thrown exception becomes a failure for its own case only, so the loop goes on to the
    // remaining cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            c.check(read(c.json));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// A value of the wrong type fails the whole read. Enum texts must match exactly, "12,5" is not a
// decimal, booleans and strings are never converted, and 1e30 does not fit the integer count.
// Paths use dots for keys and brackets for indexes, and the path is empty when the root itself is
// wrong.
TEST(AppContextReader, WrongTypesMakeTheWholeContextUnreadable) {
    struct Case {
        const char* json;
        const char* path;  // the key the error must name
    } cases[] = {
        {R"([])", ""},
        {R"({"terminalId": 5})", "terminalId"},
        {R"({"greetingText": true})", "greetingText"},
        {R"({"orderOpened": "true"})", "orderOpened"},
        {R"({"orderOpened": 1})", "orderOpened"},
        {R"({"roundingRule": "up"})", "roundingRule"},
        {R"({"roundingRule": "UP"})", "roundingRule"},
        {R"({"roundingRule": "down"})", "roundingRule"},
        {R"({"roundingRule": 1})", "roundingRule"},
        {R"({"greetingPromoImages": "a.png"})", "greetingPromoImages"},
        {R"({"greetingPromoImages": ["a.png", 7]})", "greetingPromoImages[1]"},
        {R"({"order": []})", "order"},
        {R"({"order": {"discountAmount": "abc"}})", "order.discountAmount"},
        {R"({"order": {"discountAmount": true}})", "order.discountAmount"},
        {R"({"order": {"discountAmount": "12,5"}})", "order.discountAmount"},
        {R"({"order": {"id": 17}})", "order.id"},
        {R"({"order": {"orderItems": {}}})", "order.orderItems"},
        {R"({"order": {"orderItems": [{}, {"primary": {"cost": "x"}}]}})",
         "order.orderItems[1].primary.cost"},
        {R"({"order": {"orderItems": [{"secondary": {"modifiers": [{"price": []}]}}]}})",
         "order.orderItems[0].secondary.modifiers[0].price"},
        {R"({"order": {"orderItems": [{"itemType": "1"}]}})", "order.orderItems[0].itemType"},
        {R"({"order": {"orderItems": ["line"]}})", "order.orderItems[0]"},
        {R"({"order": {"client": {"surname": 1}}})", "order.client.surname"},
        {R"({"order": {"loyalty": {"promotions": ["x"]}}})", "order.loyalty.promotions[0]"},
        {R"({"order": {"loyalty": {"promotions": [{"tags": [1]}]}}})", "order.loyalty.promotions[0].tags[0]"},
        {R"({"order": {"loyalty": {"clientPointsTotal": "12"}}})", "order.loyalty.clientPointsTotal"},
        {R"({"order": {"loyalty": {"orderPointsSpent": "3"}}})", "order.loyalty.orderPointsSpent"},
        {R"({"order": {"loyalty": {"bonusEarnEnabled": 1}}})", "order.loyalty.bonusEarnEnabled"},
        {R"({"order": {"loyalty": {"recommendations": [{"weight": "1 kg"}]}}})",
         "order.loyalty.recommendations[0].weight"},
        {R"({"order": {"loyalty": {"promotionsApplied": 1e30}}})", "order.loyalty.promotionsApplied"},
        {R"({"settings": {"session_expiration_time_minutes": "30"}})",
         "settings.session_expiration_time_minutes"},
        {R"({"settings": []})", "settings"},
    };
    // Each case must throw a JsonReadError. Any other exception escapes the try and fails the
    // test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            read(c.json);
            ADD_FAILURE() << "read without error";
        } catch (const JsonReadError& error) {
            EXPECT_EQ(error.path(), c.path) << error.what();
            // rfind from position 0 returns 0 only when the message begins with the path followed
            // by ": "; the root case has no path, so that check is skipped for it.
            if (*c.path)
                EXPECT_EQ(std::string(error.what()).rfind(std::string(c.path) + ": ", 0), 0u) << error.what();
        }
    }
}

TEST(AppContextWriter, KeyOrderAndOmissions) {
    const AppContext paid = readFixture("context_paid_client.json");
    // Keys come out in one fixed order, and values that were absent are left out rather than
    // written as null.
    const Json json = paid.toJson();
    EXPECT_EQ(keys(json),
              (std::vector<std::string>{"terminalId", "greetingText", "greetingLogoImage", "roundingRule",
                                        "greetingPromoImages", "currentOvraScreen", "orderOpened", "order",
                                        "settings"}));
    EXPECT_EQ(json["roundingRule"], "None");
    EXPECT_EQ(keys(json["order"]), (std::vector<std::string>{"orderItems", "id", "number", "loyalty",
                                                             "client", "discountAmount", "status"}));
    EXPECT_EQ(keys(json["order"]["loyalty"]),
              (std::vector<std::string>{"recommendations", "promotions", "anonymousGreetingText",
                                        "anonymousLoyaltyText", "anonymousQrData", "clientGreetingMessage",
                                        "clientPointsTotal", "clientPointsAvailable", "orderPointsSpent",
                                        "orderPointsEarned", "promotionsApplied", "promotionsAppliedNames",
                                        "bonusEarnEnabled", "loyaltyEnabled"}));
    EXPECT_EQ(json["settings"].dump(), R"({"session_expiration_time_minutes":45})");
    // A floating value is written with a decimal point even when it is whole.
    EXPECT_EQ(json["order"]["loyalty"]["orderPointsSpent"].dump(), "3.0");
    EXPECT_EQ(
        json["order"]["loyalty"]["recommendations"][0].dump(),
        R"({"name":"Чизкейк 1 200 ₽","tags":["new"],"imageUrl":"https://img.example.test/r.png",)"
        R"("price":"1200","weight":"150","weightType":"г"})");
    // A line without a secondary writes no "secondary"; amounts are shortest texts.
    EXPECT_EQ(json["order"]["orderItems"][0].dump(),
              R"({"itemType":0,"primary":{"name":"Латте","quantity":"1","price":"250.5","cost":"250.5",)"
              R"("modifiers":[]},"modifiers":[]})");
    EXPECT_EQ(
        json["order"]["client"].dump(),
        R"({"name":"Анна","surname":"Петрова","phoneNumber":"+70000000000","cardNumber":"0042","imageUrl":""})");

    const Json small = readFixture("context_small.json").toJson();
    EXPECT_EQ(keys(small),
              (std::vector<std::string>{"terminalId", "roundingRule", "greetingPromoImages",
                                        "currentOvraScreen", "orderOpened", "order", "settings"}));
    // The small fixture has no client, so the order has no client key at all.
    EXPECT_FALSE(small["order"].contains("client"));
    EXPECT_EQ(small["order"]["discountAmount"], "12.5");
    // Decimal amounts are written as strings in their shortest form: a cost of 50 comes out as
    // "50".
    EXPECT_EQ(small["order"]["orderItems"][0]["secondary"]["cost"], "50");
    EXPECT_EQ(small["settings"].dump(),
              R"({"session_expiration_time_minutes":30})");  // misspelt key never written
}

// Writing to text and reading back must give the same JSON and equal contexts, with the same total
// and discount.
TEST(AppContextWriter, RoundTrip) {
    for (const char* name : {"context_small.json", "context_paid_client.json", "context_large.json"}) {
        SCOPED_TRACE(name);
        const AppContext first = readFixture(name);
        const AppContext second = AppContext::fromJson(Json::parse(first.toJsonString().toStdString()));
        EXPECT_EQ(first.toJson(), second.toJson());
        EXPECT_TRUE(first == second);
        ASSERT_TRUE(second.order);
        EXPECT_EQ(first.order->getTotalPrice(), second.order->getTotalPrice());
        EXPECT_EQ(first.order->discountAmount, second.order->discountAmount);
    }
    // Small fractions and negative amounts are written without exponent.
    AppContext context;
    context.order = Order();
    // A sign and six decimal places must come out as plain digits and read back equal.
    context.order->discountAmount = dec("-0.000001");
    EXPECT_EQ(context.toJson()["order"]["discountAmount"], "-0.000001");
    EXPECT_EQ(AppContext::fromJson(context.toJson()).order->discountAmount, dec("-0.000001"));
    // toString puts the type name before the compact JSON; since this context has only an order
    // set, the rounding rule comes first.
    EXPECT_TRUE(context.toString().startsWith(QStringLiteral("AppContext: {\"roundingRule\":\"Down\"")));
}

TEST(AppContextModel, ProductTotalAndEmptiness) {
    ProductItem product;
    EXPECT_TRUE(product.isEmpty());
    product.quantity = 1;
    // Setting the quantity to 1 keeps the product empty. Any other quantity, a name, a price or a
    // modifier makes it non-empty, while cost is ignored.
    EXPECT_TRUE(product.isEmpty());
    struct Case {
        std::function<void(ProductItem&)> change;
        bool empty;
    } cases[] = {
        {[](ProductItem& p) { p.quantity = 2; }, false},
        {[](ProductItem& p) { p.quantity = dec("0.5"); }, false},
        {[](ProductItem& p) { p.name = "x"; }, false},
        {[](ProductItem& p) { p.price = dec("0.01"); }, false},
        {[](ProductItem& p) { p.modifiers.push_back(ModifierItem()); }, false},
        {[](ProductItem& p) { p.cost = 5; }, true},  // cost is not looked at
    };
    for (const auto& c : cases) {
        ProductItem p;
        c.change(p);
        EXPECT_EQ(p.isEmpty(), c.empty) << p.toString().toStdString();
    }

    ProductItem dish;
    dish.price = 999;
    dish.quantity = 3;
    dish.cost = dec("0.1");
    ModifierItem extra;
    extra.cost = dec("0.2");
    extra.price = 50;
    extra.quantity = 4;
    dish.modifiers = {extra, extra};
    // The total adds costs only: 0.1 plus 0.2 for each of two modifiers gives 0.5. The price 999
    // times quantity 3, and the modifiers' 50 times 4, play no part.
    EXPECT_EQ(dish.getTotalPrice(), dec("0.5"));
}

TEST(AppContextModel, VisiblePromotionsApplied) {
    // Builds loyalty with a given applied count, a number of promotions whose names carry the hide
    // marker, one plain promotion, and applied names with and without the marker.
    auto loyalty = [](int applied, int hiddenPromotions, int hiddenNames, int plainNames) {
        Loyalty l;
        l.promotionsApplied = applied;
        for (int i = 0; i < hiddenPromotions; ++i) {
            Promotion p;
            p.name = "Акция @hide_promo@";
            l.promotions.push_back(p);
        }
        l.promotions.push_back(Promotion());
        for (int i = 0; i < hiddenNames; ++i) l.promotionsAppliedNames.push_back("@hide_promo@служебная");
        for (int i = 0; i < plainNames; ++i) l.promotionsAppliedNames.push_back("Кофе");
        return l;
    };
    // Every case fits the applied count minus hidden promotions minus hidden names, floored at
    // zero: 5 - 1 - 1 gives 3, and 1 - 1 - 1 gives 0.
    EXPECT_EQ(visiblePromotionsApplied(loyalty(2, 1, 1, 0)), 0);
    EXPECT_EQ(visiblePromotionsApplied(loyalty(1, 1, 1, 0)), 0);  // clamped, not -1
    EXPECT_EQ(visiblePromotionsApplied(loyalty(0, 3, 0, 0)), 0);
    EXPECT_EQ(visiblePromotionsApplied(loyalty(5, 1, 1, 3)), 3);
    EXPECT_EQ(visiblePromotionsApplied(loyalty(4, 0, 0, 4)), 4);
}

TEST(AppContextModel, PromotionNameTextItems) {
    // Turns each item into its type name, a colon and its text; maxLines defaults to 0.
    auto items = [](const QString& name, int maxLines = 0) {
        Promotion p;
        p.name = name;
        QStringList out;
        for (const auto& item : p.getNameTextItems(maxLines))
            out << TextItemTypes::name(item.type) + ":" + item.text;
        return out;
    };
    // An empty code pair disappears, and leading spaces and tabs are trimmed.
    EXPECT_EQ(items("!code!!code!Скидка"), QStringList{"text:Скидка"});
    EXPECT_EQ(items("  \t Скидка"), QStringList{"text:Скидка"});
    // Both a slash followed by n and a backslash followed by n become a line break.
    EXPECT_EQ(items("A/nB"), QStringList{"text:A\nB"});
    EXPECT_EQ(items("A\\nB"), QStringList{"text:A\nB"});
    // When the name starts with a code, a line break is put into the text after the last code,
    // just after its leading space.
    EXPECT_EQ(items("!code!ABC!code! Кофе"), (QStringList{"promocode:ABC", "text: \nКофе"}));
    EXPECT_EQ(items("!code!A!code! и !code!B!code! Кофе"),  // greedy: the break goes after the last code
              (QStringList{"promocode:A", "text: и ", "promocode:B", "text: \nКофе"}));
    EXPECT_EQ(items("Кофе !code!ABC!code! сегодня"),  // not at the start: no break
              (QStringList{"text:Кофе ", "promocode:ABC", "text: сегодня"}));
    // A maxLines above zero keeps that many lines; zero or a negative value keeps them all.
    EXPECT_EQ(items("a\nb\nc", 2), QStringList{"text:a\nb"});
    EXPECT_EQ(items("a\nb\nc", 0), QStringList{"text:a\nb\nc"});
    EXPECT_EQ(items("a\nb\nc", -1), QStringList{"text:a\nb\nc"});
    EXPECT_EQ(items("a/nb/nc", 1), QStringList{"text:a"});
    // The code's own line counts: the break inserted after it takes the first line.
    EXPECT_EQ(items("!code!X!code! Кофе\nчай", 1), (QStringList{"promocode:X", "text: "}));
    // Hint markers give a hint item, and a hidden part is dropped, leaving the space before it and
    // the text after it.
    EXPECT_EQ(items("@HINT@Новинка@HINT@ !hide!служебное!hide!Кофе"),
              (QStringList{"hint:Новинка", "text: Кофе"}));
}
