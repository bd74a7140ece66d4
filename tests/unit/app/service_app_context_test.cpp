/*
 * Tests ServiceAppContext. setContext stores the new context whole, raises contextSetCount and
 * posts EventAppContextChanged after storing. clear drops the context without posting. Failed
 * image URLs hide greeting images and promotions and survive both clear and a new context. The
 * fixture registers the event bus and the service in DI and subscribes to the event. On each
 * delivery it counts the event and records the terminalId that the service holds at that moment.
 */
#include "app/services/service_app_context.h"

#include <gtest/gtest.h>

#include "app/models/events.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

namespace {

AppContext contextWith(const char* json) {
    return AppContext::fromJson(Json::parse(json));
}

class ServiceAppContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
        di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
        subscriber =
            di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>([this](const EventAppContextChanged&) {
                ++events;
                seenTerminal = service()->appContext() ? service()->appContext()->terminalId : std::nullopt;
            });
    }
    void TearDown() override {
        subscriber.reset();
        di.reset();
    }
    static std::shared_ptr<ServiceAppContext> service() { return di.get<ServiceAppContext>(); }

    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> subscriber;
    int events = 0;
    std::optional<QString> seenTerminal;
};

// g2 is both a greeting image and the imageUrl of promotion C, so one failed URL hides entries in
// both lists.
const char* kContext = R"({
    "terminalId": "t1",
    "greetingPromoImages": ["g1", "g2", "g3"],
    "order": {"loyalty": {"promotions": [
        {"name": "A", "imageUrl": "p1"}, {"name": "B", "imageUrl": "p2"}, {"name": "C", "imageUrl": "g2"}]}}
})";

}  // namespace

TEST_F(ServiceAppContextTest, StartsEmpty) {
    EXPECT_FALSE(service()->appContext());
    EXPECT_EQ(service()->contextSetCount(), 0u);
    EXPECT_TRUE(service()->getPromotions().isEmpty());
    EXPECT_TRUE(service()->getGreetingPromoImages().isEmpty());
    EXPECT_TRUE(service()->failedImageUrls().isEmpty());
}

TEST_F(ServiceAppContextTest, SetContextPostsOnceAfterStoring) {
    service()->setContext(contextWith(kContext));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seenTerminal, QStringLiteral("t1"));  // subscribers already see the new context
    EXPECT_EQ(service()->contextSetCount(), 1u);

    // The second context has no images and no order, so nothing from the first context may carry
    // over.
    service()->setContext(contextWith(R"({"terminalId": "t2"})"));  // replaced whole, no merging
    EXPECT_EQ(events, 2);
    EXPECT_EQ(seenTerminal, QStringLiteral("t2"));
    EXPECT_EQ(service()->contextSetCount(), 2u);
    EXPECT_TRUE(service()->getGreetingPromoImages().isEmpty());
    EXPECT_TRUE(service()->getPromotions().isEmpty());  // no order
}

TEST_F(ServiceAppContextTest, ClearPostsNothing) {
    service()->setContext(contextWith(kContext));
    const auto held = service()->appContext();  // what a screen built from
    service()->clear();
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(service()->appContext());
    // clear does not reset the count, which counts only setContext calls.
    EXPECT_EQ(service()->contextSetCount(), 1u);
    EXPECT_EQ(held->terminalId, QStringLiteral("t1"));  // the old context stays valid for its holder
    EXPECT_TRUE(service()->getPromotions().isEmpty());
}

TEST_F(ServiceAppContextTest, FailedImagesStayHidden) {
    service()->setContext(contextWith(kContext));
    EXPECT_EQ(service()->getGreetingPromoImages(), (QStringList{"g1", "g2", "g3"}));
    // addFailedImageUrl returns true only when the URL is newly added, so a repeat returns false
    // and is stored once.
    EXPECT_TRUE(service()->addFailedImageUrl("g2"));
    EXPECT_FALSE(service()->addFailedImageUrl("g2"));
    EXPECT_TRUE(service()->addFailedImageUrl("p1"));
    EXPECT_EQ(service()->failedImageUrls(), (QStringList{"g2", "p1"}));

    // A failed-image event (posted by a card) does not count as a new context.
    const auto before = service()->contextSetCount();
    di.get<ToolsEventBus>()->post(EventAppContextChanged{});
    EXPECT_EQ(service()->contextSetCount(), before);

    auto names = [] {
        QStringList out;
        for (const auto& p : service()->getPromotions()) out << p.name;
        return out;
    };
    EXPECT_EQ(service()->getGreetingPromoImages(), (QStringList{"g1", "g3"}));
    EXPECT_EQ(names(), (QStringList{"B"}));  // "C" shares the failed address g2

    // The failed set is not cleared with the context, so a fresh identical context is filtered in
    // the same way.
    service()->clear();
    service()->setContext(contextWith(kContext));
    EXPECT_EQ(service()->getGreetingPromoImages(), (QStringList{"g1", "g3"}));
    EXPECT_EQ(names(), (QStringList{"B"}));
    EXPECT_EQ(service()->failedImageUrls(), (QStringList{"g2", "p1"}));
}
