/*
 * Reads and writes the cash desk's state records through JsonObjectReader and Json. Each record's
 * fromJson reads its own keys and calls the child readers for nested objects and lists, and toJson
 * writes the same keys back, with Decimal amounts going through DecimalConverter. Nested objects
 * are read only when optObject yields one and are mostly written only when set; primary, loyalty
 * and roundingRule are always written. The totals add up stored cost values, and Promotion names
 * are cut into rich-text pieces by the ToolsRichText helpers.
 */
#include "app/models/app_context.h"

#include <QRegularExpression>

#include "app/libs/zarvin_core/tools/tools_rich_text.h"
#include "support/libs/json_models/decimal_converter.h"

namespace {

// Each text goes in as a UTF-8 std::string, so the array holds JSON strings in list order; an
// empty list gives [].
Json stringsJson(const QStringList& list) {
    Json array = Json::array();
    for (const auto& text : list) array.push_back(text.toStdString());
    return array;
}

// Works for any record type with a toJson(); an empty list still gives [] rather than dropping the
// key.
template <class T>
Json recordsJson(const QList<T>& list) {
    Json array = Json::array();
    for (const auto& record : list) array.push_back(record.toJson());
    return array;
}

// Shared by ProductItem and OrderItem, so both read their "modifiers" list the same way, each
// entry through ModifierItem::fromJson.
QList<ModifierItem> readModifiers(const JsonObjectReader& json) {
    return json.objectList("modifiers",
                           [](const JsonObjectReader& item) { return ModifierItem::fromJson(item); });
}

}  // namespace

// RoundingRule

RoundingRule roundingRuleFromJson(const JsonObjectReader& json, std::string_view key) {
    // An absent value falls back to down, the same default AppContext gives the field.
    const auto text = json.optString(key);
    if (!text) return RoundingRule::down;
    // The child path is built only to name the key in the error below.
    const JsonPath path = json.path().child(key);
    // The comparison is exact in letter case, so "down" or "NONE" does not match.
    if (*text == QLatin1String("None")) return RoundingRule::none;
    if (*text == QLatin1String("Down")) return RoundingRule::down;
    if (*text == QLatin1String("Up")) return RoundingRule::up;
    // Any other text ends here with an error naming the key path, so no rule is ever guessed.
    JsonObjectReader::fail(path, "unknown rounding rule, expected None, Down or Up");
}

QString roundingRuleJsonText(RoundingRule rule) {
    switch (rule) {
        case RoundingRule::none:
            return QStringLiteral("None");
        case RoundingRule::down:
            return QStringLiteral("Down");
        case RoundingRule::up:
            return QStringLiteral("Up");
    }
    // Only reached for a value outside the three enumerators; it gives the same text as the
    // default rule.
    return QStringLiteral("Down");
}

QString toString(RoundingRule rule) {
    switch (rule) {
        case RoundingRule::none:
            return QStringLiteral("RoundingRule.none");
        case RoundingRule::down:
            return QStringLiteral("RoundingRule.down");
        case RoundingRule::up:
            return QStringLiteral("RoundingRule.up");
    }
    // A value outside the enumerators gives an empty string here, unlike roundingRuleJsonText,
    // which falls back to "Down".
    return {};
}

// ModifierItem

ModifierItem ModifierItem::fromJson(const JsonObjectReader& json) {
    ModifierItem item;
    item.name = json.string("name");
    item.quantity = json.decimal("quantity");
    item.price = json.decimal("price");
    item.cost = json.decimal("cost");
    return item;
}

Json ModifierItem::toJson() const {
    Json json = Json::object();
    json["name"] = name;
    // Writes the same four keys fromJson reads; amounts go through DecimalConverter rather than
    // being stored as raw Decimal values.
    json["quantity"] = DecimalConverter::toJson(quantity);
    json["price"] = DecimalConverter::toJson(price);
    json["cost"] = DecimalConverter::toJson(cost);
    return json;
}

// ProductItem

ProductItem ProductItem::fromJson(const JsonObjectReader& json) {
    ProductItem item;
    item.name = json.string("name");
    item.quantity = json.decimal("quantity");
    item.price = json.decimal("price");
    item.cost = json.decimal("cost");
    // These are the product's own modifiers; OrderItem keeps a separate list for the whole line.
    item.modifiers = readModifiers(json);
    return item;
}

Json ProductItem::toJson() const {
    Json json = Json::object();
    json["name"] = name;
    json["quantity"] = DecimalConverter::toJson(quantity);
    json["price"] = DecimalConverter::toJson(price);
    json["cost"] = DecimalConverter::toJson(cost);
    json["modifiers"] = recordsJson(modifiers);
    return json;
}

Decimal ProductItem::getTotalPrice() const {
    // Starts from cost, not price times quantity. For example, cost 10 with modifier costs 2 and 3
    // gives 15; the modifiers' price and quantity are ignored.
    Decimal total = cost;
    for (const auto& modifier : modifiers) total += modifier.cost;
    return total;
}

bool ProductItem::isEmpty() const {
    // Both 0 and 1 count as an empty quantity, and cost is not checked. An unnamed item with no
    // modifiers, quantity 1, price 0 and cost 5 therefore still counts as empty.
    return name.isEmpty() && modifiers.isEmpty() && (quantity == Decimal(0) || quantity == Decimal(1)) &&
           price.isZero();
}

// OrderItem

OrderItem OrderItem::fromJson(const JsonObjectReader& json) {
    OrderItem item;
    // Read as a whole number only to be written back unchanged by toJson.
    item.itemType = json.integer("itemType");
    // With no "primary" object the line keeps a default ProductItem, which toJson still writes out
    // as an object.
    if (auto primary = json.optObject("primary")) item.primary = ProductItem::fromJson(*primary);
    if (auto secondary = json.optObject("secondary")) item.secondary = ProductItem::fromJson(*secondary);
    item.modifiers = readModifiers(json);
    return item;
}

Json OrderItem::toJson() const {
    Json json = Json::object();
    json["itemType"] = itemType;
    // primary is written unconditionally while secondary appears only when set, so a line read
    // without primary comes back with one.
    json["primary"] = primary.toJson();
    if (secondary) json["secondary"] = secondary->toJson();
    json["modifiers"] = recordsJson(modifiers);
    return json;
}

// Client

Client Client::fromJson(const JsonObjectReader& json) {
    // Every text is read with json.string, so toJson writes all five keys back even when some were
    // absent in the input.
    Client client;
    client.name = json.string("name");
    client.surname = json.string("surname");
    client.phoneNumber = json.string("phoneNumber");
    client.cardNumber = json.string("cardNumber");
    client.imageUrl = json.string("imageUrl");
    return client;
}

Json Client::toJson() const {
    Json json = Json::object();
    json["name"] = name;
    json["surname"] = surname;
    json["phoneNumber"] = phoneNumber;
    json["cardNumber"] = cardNumber;
    json["imageUrl"] = imageUrl;
    return json;
}

// Promotion

Promotion Promotion::fromJson(const JsonObjectReader& json) {
    Promotion promotion;
    promotion.name = json.string("name");
    promotion.tags = json.stringList("tags");
    promotion.imageUrl = json.string("imageUrl");
    return promotion;
}

Json Promotion::toJson() const {
    Json json = Json::object();
    json["name"] = name;
    json["tags"] = stringsJson(tags);
    json["imageUrl"] = imageUrl;
    return json;
}

QList<TextItem> Promotion::getNameTextItems(int maxLines) const {
    // A promo code followed by a blank at the very start goes on a line of its own; "." stops at line breaks.
    static const QRegularExpression leadingCode(QStringLiteral("^(!code!.*!code! )"));
    // Works on a copy, so the stored name keeps its markers and escapes for later calls.
    QString text = name;
    // An empty code pair holds no code, so it is dropped before anything else looks for codes.
    text.remove(QStringLiteral("!code!!code!"));
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) ++start;
    text.remove(0, start);
    // Both the escaped "\n" text and "/n" become real line breaks before the code check and the
    // line cut, so they count as lines.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("/n"), QStringLiteral("\n"));
    const auto match = leadingCode.match(text);
    // capturedEnd(1) lies after the blank, so "!code!A1!code! Sale" becomes "!code!A1!code!
    // \nSale". The greedy ".*" stretches to the last "!code! " on the first line.
    if (match.hasMatch()) text.insert(match.capturedEnd(1), QChar('\n'));
    // The cut runs after the break is inserted, so the code's own line counts. With maxLines 1,
    // the example above keeps only "!code!A1!code! ". A value of 0 or below keeps every line.
    if (maxLines > 0) {
        QStringList lines = text.split(QChar('\n'));
        if (lines.size() > maxLines) lines.resize(maxLines);
        text = lines.join(QChar('\n'));
    }
    // The pieces are split for promo codes first and colours second, each helper changing the list
    // in place.
    QList<TextItem> items = ToolsRichText::prepareText(text);
    ToolsRichText::splitByPromocode(items);
    ToolsRichText::splitByColors(items);
    return items;
}

// Recommendation

Recommendation Recommendation::fromJson(const JsonObjectReader& json) {
    Recommendation recommendation;
    recommendation.name = json.string("name");
    recommendation.tags = json.stringList("tags");
    recommendation.imageUrl = json.string("imageUrl");
    recommendation.price = json.decimal("price");
    recommendation.weight = json.decimal("weight");
    recommendation.weightType = json.string("weightType");
    return recommendation;
}

Json Recommendation::toJson() const {
    Json json = Json::object();
    json["name"] = name;
    json["tags"] = stringsJson(tags);
    json["imageUrl"] = imageUrl;
    json["price"] = DecimalConverter::toJson(price);
    json["weight"] = DecimalConverter::toJson(weight);
    json["weightType"] = weightType;
    return json;
}

// Loyalty

Loyalty Loyalty::fromJson(const JsonObjectReader& json) {
    Loyalty loyalty;
    loyalty.recommendations = json.objectList(
        "recommendations", [](const JsonObjectReader& item) { return Recommendation::fromJson(item); });
    loyalty.promotions =
        json.objectList("promotions", [](const JsonObjectReader& item) { return Promotion::fromJson(item); });
    loyalty.anonymousGreetingText = json.string("anonymousGreetingText");
    loyalty.anonymousLoyaltyText = json.string("anonymousLoyaltyText");
    loyalty.anonymousQrData = json.string("anonymousQrData");
    loyalty.clientGreetingMessage = json.string("clientGreetingMessage");
    loyalty.clientPointsTotal = json.integer("clientPointsTotal");
    loyalty.clientPointsAvailable = json.integer("clientPointsAvailable");
    // Spent points are read as a real number; the other point counts are whole numbers.
    loyalty.orderPointsSpent = json.real("orderPointsSpent");
    loyalty.orderPointsEarned = json.integer("orderPointsEarned");
    loyalty.promotionsApplied = json.integer("promotionsApplied");
    loyalty.promotionsAppliedNames = json.stringList("promotionsAppliedNames");
    loyalty.bonusEarnEnabled = json.boolean("bonusEarnEnabled");
    loyalty.loyaltyEnabled = json.boolean("loyaltyEnabled");
    return loyalty;
}

Json Loyalty::toJson() const {
    Json json = Json::object();
    json["recommendations"] = recordsJson(recommendations);
    json["promotions"] = recordsJson(promotions);
    json["anonymousGreetingText"] = anonymousGreetingText;
    json["anonymousLoyaltyText"] = anonymousLoyaltyText;
    json["anonymousQrData"] = anonymousQrData;
    json["clientGreetingMessage"] = clientGreetingMessage;
    json["clientPointsTotal"] = clientPointsTotal;
    json["clientPointsAvailable"] = clientPointsAvailable;
    json["orderPointsSpent"] = orderPointsSpent;
    json["orderPointsEarned"] = orderPointsEarned;
    json["promotionsApplied"] = promotionsApplied;
    json["promotionsAppliedNames"] = stringsJson(promotionsAppliedNames);
    json["bonusEarnEnabled"] = bonusEarnEnabled;
    json["loyaltyEnabled"] = loyaltyEnabled;
    return json;
}

// Order

Order Order::fromJson(const JsonObjectReader& json) {
    Order order;
    order.orderItems =
        json.objectList("orderItems", [](const JsonObjectReader& item) { return OrderItem::fromJson(item); });
    order.id = json.string("id");
    // The number stays unset when absent, and toJson then leaves the key out.
    order.number = json.optString("number");
    // Without a "loyalty" object the order keeps a default Loyalty, which toJson still writes, so
    // a round trip adds it.
    if (auto loyalty = json.optObject("loyalty")) order.loyalty = Loyalty::fromJson(*loyalty);
    // No "client" object leaves client unset, and it stays absent when written back.
    if (auto client = json.optObject("client")) order.client = Client::fromJson(*client);
    order.discountAmount = json.decimal("discountAmount");
    order.status = json.string("status");
    return order;
}

Json Order::toJson() const {
    Json json = Json::object();
    json["orderItems"] = recordsJson(orderItems);
    json["id"] = id;
    if (number) json["number"] = *number;
    json["loyalty"] = loyalty.toJson();
    if (client) json["client"] = client->toJson();
    json["discountAmount"] = DecimalConverter::toJson(discountAmount);
    json["status"] = status;
    return json;
}

Decimal Order::getTotalPrice() const {
    // Each line adds its primary total, its secondary total when present, and its line modifiers'
    // costs. For example, primary cost 100 with a modifier costing 10, secondary cost 50 and a
    // line modifier costing 5 add up to 165; discountAmount is not subtracted.
    Decimal total;
    for (const auto& line : orderItems) {
        total += line.primary.getTotalPrice();
        if (line.secondary) total += line.secondary->getTotalPrice();
        for (const auto& modifier : line.modifiers) total += modifier.cost;
    }
    return total;
}

// AppContextSettings

AppContextSettings AppContextSettings::fromJson(const JsonObjectReader& json) {
    AppContextSettings settings;
    // The misspelt key is what older terminals send; the right one wins when both are there.
    settings.sessionExpirationTimeMinutes = json.optInt("session_expiration_time_minutes");
    if (!settings.sessionExpirationTimeMinutes) {
        settings.sessionExpirationTimeMinutes = json.optInt("sessio_expiration_time_minutes");
    }
    return settings;
}

Json AppContextSettings::toJson() const {
    Json json = Json::object();
    // Only the correctly spelt key is written, so a value read from the misspelt one goes out
    // under the right name; an unset value leaves the object empty.
    if (sessionExpirationTimeMinutes) json["session_expiration_time_minutes"] = *sessionExpirationTimeMinutes;
    return json;
}

// AppContext

AppContext AppContext::fromJson(const Json& json) {
    // Wraps the value in a reader so both overloads share one parsing path.
    return fromJson(JsonObjectReader(json));
}

AppContext AppContext::fromJson(const JsonObjectReader& json) {
    AppContext context;
    context.terminalId = json.optString("terminalId");
    context.greetingText = json.optString("greetingText");
    context.greetingLogoImage = json.optString("greetingLogoImage");
    // Goes through the shared rule reader, so absence gives down and unknown text fails the whole
    // context.
    context.roundingRule = roundingRuleFromJson(json, "roundingRule");
    context.greetingPromoImages = json.stringList("greetingPromoImages");
    context.currentOvraScreen = json.optString("currentOvraScreen");
    context.orderOpened = json.optBool("orderOpened");
    if (auto order = json.optObject("order")) context.order = Order::fromJson(*order);
    if (auto settings = json.optObject("settings"))
        context.settings = AppContextSettings::fromJson(*settings);
    return context;
}

Json AppContext::toJson() const {
    Json json = Json::object();
    // Optional fields are written only when set, so keys absent in the input stay absent on a
    // round trip.
    if (terminalId) json["terminalId"] = *terminalId;
    if (greetingText) json["greetingText"] = *greetingText;
    if (greetingLogoImage) json["greetingLogoImage"] = *greetingLogoImage;
    // Always written, even when the input had no roundingRule, so a round trip adds "Down".
    json["roundingRule"] = roundingRuleJsonText(roundingRule).toStdString();
    json["greetingPromoImages"] = stringsJson(greetingPromoImages);
    if (currentOvraScreen) json["currentOvraScreen"] = *currentOvraScreen;
    if (orderOpened) json["orderOpened"] = *orderOpened;
    if (order) json["order"] = order->toJson();
    if (settings) json["settings"] = settings->toJson();
    return json;
}
