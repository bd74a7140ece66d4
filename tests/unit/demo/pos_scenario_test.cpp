#include <gtest/gtest.h>

#include "app/models/app_context.h"
#include "app/models/rabbit_message.h"
#include "lib/demo_pos.h"

namespace {

const QString pictures = QStringLiteral("http://127.0.0.1:1/demo/pictures/");

std::vector<AppContext> readAll(const std::vector<DemoPos::Step>& steps) {
    std::vector<AppContext> contexts;
    for (const auto& step : steps) contexts.push_back(AppContext::fromJson(step.context));
    return contexts;
}

// The loop tells the display's whole story in order, and every step is a context the display accepts.
TEST(PosScenario, PlaysIdleOrderClientDiscountPayingPaidInOrder) {
    const auto steps = DemoPos::scenario(pictures);
    ASSERT_GE(steps.size(), 8u);
    std::vector<AppContext> contexts;
    ASSERT_NO_THROW(contexts = readAll(steps));

    const AppContext& idle = contexts.front();
    EXPECT_NE(idle.orderOpened, true);
    EXPECT_FALSE(idle.order.has_value());
    EXPECT_EQ(idle.greetingPromoImages.size(), 3);

    size_t lines = 0;
    bool clientSeen = false, discountSeen = false, payingSeen = false;
    for (size_t i = 1; i < contexts.size(); ++i) {
        const AppContext& context = contexts[i];
        SCOPED_TRACE(steps[i].title.toStdString());
        EXPECT_EQ(context.terminalId, DemoPos::terminalId);
        EXPECT_EQ(context.orderOpened, true);
        ASSERT_TRUE(context.order.has_value());
        const Order& order = *context.order;
        // Lines are only ever added; a client, a discount, the payment screen and the paid status follow.
        ASSERT_GE(static_cast<size_t>(order.orderItems.size()), lines);
        lines = order.orderItems.size();
        if (order.client) clientSeen = true;
        if (order.discountAmount > Decimal(0)) {
            EXPECT_TRUE(clientSeen) << "the discount comes with the card";
            discountSeen = true;
        }
        if (context.isPaymentScreen()) {
            EXPECT_TRUE(discountSeen);
            payingSeen = true;
        }
        if (order.isPayed()) EXPECT_TRUE(payingSeen);
    }
    EXPECT_GE(lines, 5u);
    const Order& paid = *contexts.back().order;
    EXPECT_TRUE(paid.isPayed());
    ASSERT_TRUE(paid.client.has_value());
    EXPECT_FALSE(paid.client->name.isEmpty());
    EXPECT_GT(paid.loyalty.orderPointsEarned, 0);
    EXPECT_GT(paid.getTotalPrice(), paid.discountAmount);
    // Modifiers on products and on whole lines, and a picture for every promotion and recommendation.
    bool productModifier = false, lineModifier = false;
    for (const auto& item : paid.orderItems) {
        productModifier |= !item.primary.modifiers.isEmpty();
        lineModifier |= !item.modifiers.isEmpty();
    }
    EXPECT_TRUE(productModifier);
    EXPECT_TRUE(lineModifier);
    for (const auto& promotion : paid.loyalty.promotions)
        EXPECT_TRUE(promotion.imageUrl.startsWith(pictures));
    for (const auto& dish : paid.loyalty.recommendations) EXPECT_TRUE(dish.imageUrl.startsWith(pictures));
    for (const auto& step : steps) EXPECT_GT(step.hold.count(), 0);
}

// The envelope is an app-context task addressed to the display and its component, dated for the guard.
TEST(PosScenario, MessageIsAContextTaskForTheDisplay) {
    const auto steps = DemoPos::scenario(pictures);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray body = DemoPos::contextMessage(QStringLiteral("display-1"), steps.back().context, now);
    const RabbitMessage message = RabbitMessage::fromJson(Json::parse(body.toStdString()));
    ASSERT_TRUE(message.isLmUpdateContext());
    const auto& task = std::get<CreateTaskData>(message.data);
    EXPECT_EQ(task.terminalId, "display-1");
    EXPECT_EQ(task.componentKey, "lumeno-app");
    ASSERT_TRUE(task.createdAt.has_value());
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::milliseconds>(task.createdAt->time_since_epoch()).count(),
        now.toMSecsSinceEpoch());
    ASSERT_TRUE(task.payload.order.has_value());
    EXPECT_TRUE(task.payload.order->isPayed());
}

// The pairing payload names the point of sale that the contexts come from.
TEST(PosScenario, PairingPayloadNamesThePointOfSale) {
    const Json payload = DemoPos::pairingPayload();
    EXPECT_EQ(payload["connection"]["terminal_id"], DemoPos::terminalId.toStdString());
    EXPECT_EQ(DemoPos::inboxPath(), "/api/v1/terminals/" + DemoPos::terminalId + "/components/" +
                                        DemoPos::componentName + "/tasks");
}

}  // namespace
