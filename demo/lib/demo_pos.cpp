/*
 * Builds, as JSON, everything the demo point of sale says: the pairing payload, its inbox and
 * picture paths, the scenario of app contexts and the create_task message that carries one context
 * to one display. scenario() starts from the idle context and, after each change to a growing
 * order, pushes a Step holding a copy, so each step is a snapshot. The loyalty figures are
 * constants worked out from the order's total.
 */
#include "lib/demo_pos.h"

#include <QUuid>

namespace DemoPos {
namespace {

using namespace std::chrono_literals;

// Numbers go out as decimal text, and cost is quantity times price: a quantity of 1 at 40 gives
// cost "40".
Json modifier(const char* name, int quantity, int price) {
    return Json{{"name", name},
                {"quantity", std::to_string(quantity)},
                {"price", std::to_string(price)},
                {"cost", std::to_string(quantity * price)}};
}

// Like modifier() plus the product's own modifiers array: 2 at 520 gives cost "1040".
Json product(const char* name, int quantity, int price, Json modifiers = Json::array()) {
    return Json{{"name", name},
                {"quantity", std::to_string(quantity)},
                {"price", std::to_string(price)},
                {"cost", std::to_string(quantity * price)},
                {"modifiers", std::move(modifiers)}};
}

// Line-level modifiers sit beside the product's own: the last line below has one on its product
// and one on the line.
Json line(Json primary, Json modifiers = Json::array()) {
    return Json{{"itemType", 0}, {"primary", std::move(primary)}, {"modifiers", std::move(modifiers)}};
}

// The order as the cashier rings it up, one line at a time.
std::vector<Json> orderLines() {
    // Line totals with modifiers are 460, 485, 1040, 320, 360 and 280, which sum to 2945.
    return {
        line(product("Борщ с говядиной", 1, 390,
                     Json::array({modifier("Сметана", 1, 40), modifier("Бородинский хлеб", 1, 30)}))),
        line(product("Пельмени сибирские", 1, 450, Json::array({modifier("Сливочное масло", 1, 35)}))),
        line(product("Блины с красной икрой", 2, 520)),
        line(product("Салат «Оливье»", 1, 320)),
        line(product("Морс клюквенный 0,5 л", 2, 180)),
        line(product("Чай чёрный с чабрецом", 1, 190, Json::array({modifier("Лимон", 1, 30)})),
             Json::array({modifier("Мёд гречишный", 1, 60)})),
    };
}

// 2945 ₽ before the discount; 10 % off with the guest's card; 5 % earned as points.
constexpr int discount = 294;
// 294 is 10 % of 2945 rounded down from 294.5; 147 is 5 % of 2945 (147.25) and 132 is 5 % of the
// discounted 2651 (132.55), both rounded down.
constexpr int pointsBeforeDiscount = 147;
constexpr int pointsEarned = 132;

// Joins base and file name with no separator: base "B/" and "x.png" give "B/x.png", so the base
// must end with a slash.
struct Pictures {
    QString base;
    std::string operator()(const char* name) const { return (base + QLatin1String(name)).toStdString(); }
};

// Starts as an anonymous guest with zero points and no applied promotions; scenario() fills the
// client fields later. The doubled backslash leaves a literal backslash and n in the text, not a
// line break.
Json loyalty(const Pictures& picture) {
    return Json{
        {"recommendations", Json::array({
                                Json{{"name", "Медовик"},
                                     {"tags", Json::array({"Хит"})},
                                     {"imageUrl", picture("dish_medovik.png")},
                                     {"price", "290"},
                                     {"weight", "120"},
                                     {"weightType", "г"}},
                                Json{{"name", "Сырники со сметаной"},
                                     {"tags", Json::array({"Завтрак"})},
                                     {"imageUrl", picture("dish_syrniki.png")},
                                     {"price", "340"},
                                     {"weight", "180"},
                                     {"weightType", "г"}},
                                Json{{"name", "Квас домашний"},
                                     {"tags", Json::array()},
                                     {"imageUrl", picture("dish_kvas.png")},
                                     {"price", "150"},
                                     {"weight", "500"},
                                     {"weightType", "мл"}},
                            })},
        {"promotions", Json::array({
                           Json{{"name",
                                 "Бизнес-ланч по будням\\nсуп, горячее и морс за 390 "
                                 "₽"},
                                {"tags", Json::array({"Будни"})},
                                {"imageUrl", picture("promo_lunch.png")}},
                           Json{{"name", "!code!БЛИНЫ!code! Вторая порция блинов в подарок"},
                                {"tags", Json::array({"Промокод"})},
                                {"imageUrl", picture("promo_bliny.png")}},
                       })},
        {"anonymousGreetingText", "Добро пожаловать!"},
        {"anonymousLoyaltyText", "Отсканируйте код и копите баллы с каждого заказа"},
        {"anonymousQrData", "https://samovar.example/loyalty/join?card=demo"},
        {"clientGreetingMessage", ""},
        {"clientPointsTotal", 0},
        {"clientPointsAvailable", 0},
        {"orderPointsSpent", 0},
        {"orderPointsEarned", 0},
        {"promotionsApplied", 0},
        {"promotionsAppliedNames", Json::array()},
        {"bonusEarnEnabled", true},
        {"loyaltyEnabled", true},
    };
}

// scenario() uses this as the base of every later context, so the terminal id and slideshow images
// are in each step.
Json idleContext(const Pictures& picture) {
    return Json{{"terminalId", terminalId.toStdString()},
                {"greetingText", "Здравствуйте!"},
                {"roundingRule", "Down"},
                {"greetingPromoImages",
                 Json::array({picture("idle_1.png"), picture("idle_2.png"), picture("idle_3.png")})},
                {"currentOvraScreen", "MainScreen"},
                {"orderOpened", false}};
}

}  // namespace

Json pairingPayload() {
    return Json{
        {"connection",
         {{"terminal_id", terminalId.toStdString()}, {"component_name", componentName.toStdString()}}},
        {"terminal_info",
         {{"terminal", {{"id", "3f6c1d2e-8b4a-4e7f-9c21-5a0d7e4b9f13"}, {"name", "Касса 1"}}},
          {"terminal_group", {{"id", "group-demo-1"}, {"name", "Основной зал"}}},
          {"restaurant",
           {{"name", "Самовар"},
            {"company_name", "ООО «Самовар»"},
            {"address", "Москва, ул. Пятницкая, 12"}}}}}};
}

QString inboxPath() {
    // With the constants of demo_pos.h this is
    // /api/v1/terminals/pos-demo-1/components/lumeno-pos-demo/tasks; the fake back end matches
    // task requests against it by prefix.
    return QStringLiteral("/api/v1/terminals/%1/components/%2/tasks").arg(terminalId, componentName);
}

QString picturesPath() {
    return QStringLiteral("/demo/pictures/");
}

std::vector<Step> scenario(const QString& picturesUrl) {
    const Pictures picture{picturesUrl};
    std::vector<Step> steps;
    // Each Step stores its own copy of the context, so the edits below never reach steps already
    // pushed.
    steps.push_back({QStringLiteral("idle: the slideshow"), idleContext(picture), 14s});

    Json context = idleContext(picture);
    context["currentOvraScreen"] = "OrderScreen";
    context["orderOpened"] = true;
    // order and card are references into context, so assigning through them changes what the next
    // push copies; the order id is drawn once per call, so each replayed round shows the same id.
    Json& order = context["order"] =
        Json{{"orderItems", Json::array()},
             {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
             {"number", "27"},
             {"loyalty", loyalty(picture)},
             {"discountAmount", "0"},
             {"status", "New"}};
    // Six lines give six steps of 2.5 s, each with the order one line longer.
    for (const Json& next : orderLines()) {
        order["orderItems"].push_back(next);
        steps.push_back(
            {QStringLiteral("order 27: + %1").arg(QString::fromStdString(next["primary"]["name"])), context,
             2500ms});
    }

    order["client"] = Json{{"name", "Анна"},
                           {"surname", "Смирнова"},
                           {"phoneNumber", "+7 916 123-45-12"},
                           {"cardNumber", "7700 0042"},
                           {"imageUrl", picture("client_anna.png")}};
    Json& card = order["loyalty"];
    card["clientGreetingMessage"] = "Рады видеть вас снова!";
    card["clientPointsTotal"] = 1840;
    card["clientPointsAvailable"] = 1840;
    card["orderPointsEarned"] = pointsBeforeDiscount;
    steps.push_back({QStringLiteral("loyalty client: Анна Смирнова, 1840 points"), context, 5s});

    // The discount goes out as the text "294", and the earned points drop from 147 to 132.
    order["discountAmount"] = std::to_string(discount);
    card["promotionsApplied"] = 1;
    card["promotionsAppliedNames"] = Json::array({"Скидка 10% по карте гостя"});
    card["orderPointsEarned"] = pointsEarned;
    steps.push_back({QStringLiteral("discount: 10% with the card"), context, 5s});

    context["currentOvraScreen"] = "OrderPayScreen";
    steps.push_back({QStringLiteral("paying"), context, 5s});

    order["status"] = "Closed";
    // 1840 + 132 gives 1972 points after payment.
    card["clientPointsTotal"] = 1840 + pointsEarned;
    steps.push_back({QStringLiteral("paid: +%1 points").arg(pointsEarned), context, 6s});
    return steps;
}

// Each message gets a fresh UUID and the time in UTC with milliseconds, with the context under
// payload inside a create_task envelope.
QByteArray contextMessage(const QString& displayId, const Json& context, const QDateTime& createdAt) {
    const Json data{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                    {"terminal_id", displayId.toStdString()},
                    {"component_key", "lumeno-app"},
                    {"relative_expiration", 60},
                    {"method", "lm_update_context"},
                    {"payload", context},
                    {"created_at", createdAt.toUTC().toString(Qt::ISODateWithMs).toStdString()}};
    return QByteArray::fromStdString(Json{{"method", "create_task"}, {"data", data}}.dump());
}

}  // namespace DemoPos
