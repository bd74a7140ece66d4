/*
 * Tests promotion and dish picture cards against a fake HTTP peer. Each test registers the promo
 * services over a temporary cache folder, scripts three picture answers and counts the app-context
 * change events published on the event bus. The promo card tests check that a failed picture shows
 * the stub, is recorded once among the context's failed image addresses with a single event, and
 * drops matching promotions from later contexts, and that empty or non-http addresses are never
 * fetched. The dish card test checks that its background follows only its own picture's colour and
 * that its failures go unreported.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/models/events.h"
#include "await.h"
#include "edge_png.h"
#include "peers/fake_http_peer.h"
#include "promo_services.h"
#include "support/tools/tools_event_bus.h"
#include "views/promo/promo_items.h"
#include "views/promo/widget_promo_model.h"
#include "views/recommendation/widget_recommendation_model.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {
// Members are constructed before SetUp runs, so the cache folder's path and the peer already exist
// when the services are registered and the answers scripted.
class PromoPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPromoServices(cacheDir.path());
        ASSERT_TRUE(peer.start());
        // The dish picture's first colour is 0x102030, which the dish test later expects as its
        // card background.
        peer.answer("GET", "/promo.png", ScriptedAnswer::text(200, edgePng(Qt::blue, Qt::red), "image/png"));
        peer.answer("GET", "/dish.png",
                    ScriptedAnswer::text(200, edgePng(QColor(0x10, 0x20, 0x30), Qt::red), "image/png"));
        // /gone.png answers 404 and is the failing picture that both card kinds use.
        peer.answer("GET", "/gone.png", ScriptedAnswer::text(404, "no", "text/plain"));
        // Counts every EventAppContextChanged while the subscription holder lives; the tests
        // compare contextChanges with the number of reports they expect.
        contextEvents = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
            [this](const EventAppContextChanged&) { ++contextChanges; });
    }
    void TearDown() override {
        contextEvents.reset();
        di.reset();
    }
    QString url(const char* path) const { return peer.baseUrl() + QString::fromLatin1(path); }
    // Builds a promotion with only a name and a picture address and turns it into the variant map
    // that setPromotion takes.
    QVariantMap promotion(const QString& address) {
        Promotion p;
        p.name = QStringLiteral("Акция");
        p.imageUrl = address;
        return PromoItems::toVariant(p);
    }
    // Lets the fetch and the zero-delay post run.
    void settle() {
        // Twenty rounds of event processing, with the virtual clock one millisecond further each
        // time; a fixed number of rounds suits the checks that something did not happen.
        for (int i = 0; i < 20; ++i) {
            processEvents();
            clock.advance(1ms);
        }
    }

    QTemporaryDir cacheDir;
    FakeHttpPeer peer;
    VirtualClock clock;
    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> contextEvents;
    int contextChanges = 0;
};
}  // namespace

TEST_F(PromoPicturesTest, AFailedPictureIsHiddenOnceWithOneEvent) {
    WidgetPromoModel card;
    // Loading starts as soon as the promotion is set, and the 404 ends it with the stub shown.
    card.setPromotion(promotion(url("/gone.png")));
    EXPECT_TRUE(card.loading());
    ASSERT_TRUE(spinUntil([&] { return !card.loading(); }));
    settle();
    EXPECT_TRUE(card.showStub());
    EXPECT_EQ(contextChanges, 1);  // the load error and the error view report it, one event
    const auto context = di.get<ServiceAppContext>();
    // The failure is stored under the exact address that was asked for.
    EXPECT_EQ(context->failedImageUrls(), QStringList{url("/gone.png")});

    // The view cannot show the placeholder file either: still one entry, no new event.
    card.imageViewFailed(QStringLiteral("decode"));
    settle();
    EXPECT_EQ(contextChanges, 1);

    // A later context with the same promotion leaves it out.
    AppContext next;
    // An order must be present before its loyalty promotions can be set.
    next.order.emplace();
    next.order->loyalty.promotions = {PromoItems::promotionOf(promotion(url("/gone.png"))),
                                      PromoItems::promotionOf(promotion(url("/promo.png")))};
    context->setContext(next);
    // Of the two promotions, only the one whose picture loaded is kept, because the other's
    // address is among the failed ones.
    ASSERT_EQ(context->getPromotions().size(), 1);
    EXPECT_EQ(context->getPromotions()[0].imageUrl, url("/promo.png"));
}

TEST_F(PromoPicturesTest, PicturesComeFromTheCacheAndEmptyOrForeignAddressesAreNeverFetched) {
    WidgetPromoModel empty;
    // An empty address shows the stub at once, and no load starts.
    empty.setPromotion(promotion(QString()));
    EXPECT_TRUE(empty.showStub());
    EXPECT_FALSE(empty.loading());

    WidgetPromoModel shown;
    shown.setPromotion(promotion(url("/promo.png")));
    ASSERT_TRUE(spinUntil([&] { return !shown.loading(); }));
    EXPECT_FALSE(shown.showStub());
    // The shown picture is a local file from the cache, and the picture source goes through the
    // rounded image provider.
    EXPECT_TRUE(shown.imageSource().isLocalFile());
    EXPECT_TRUE(shown.pictureSource().toString().startsWith(QStringLiteral("image://rounded/")));

    // Only http(s) is fetched: a file address fails like a missing picture.
    WidgetPromoModel local;
    local.setPromotion(promotion(QStringLiteral("file:///etc/hostname")));
    settle();
    EXPECT_TRUE(local.showStub());
    EXPECT_TRUE(
        di.get<ServiceAppContext>()->failedImageUrls().contains(QStringLiteral("file:///etc/hostname")));
    // One fetch of /promo.png and nothing else reached the peer, so the file address failed
    // without any request.
    EXPECT_EQ(peer.requestsTo("GET", "/promo.png").size(), 1);
    EXPECT_EQ(peer.requests().size(), 1);
    // The empty address is not recorded as failed.
    EXPECT_FALSE(di.get<ServiceAppContext>()->failedImageUrls().contains(QString()));
}

TEST_F(PromoPicturesTest, ADishCardTakesTheEdgeColourOfItsOwnPictureOnly) {
    // The design config is changed in place through const_cast to select the color_left dish
    // background.
    const_cast<DesignConfig&>(di.get<ServiceZarvinDesign>()->designConfig()).backgroundDish =
        QStringLiteral("color_left");
    Recommendation dish;
    dish.name = QStringLiteral("Салат");
    dish.imageUrl = url("/dish.png");
    dish.price = 300;
    WidgetRecommendationModel card;
    QSignalSpy backgrounds(&card, &WidgetRecommendationModel::backgroundChanged);
    card.setRecommendation(PromoItems::toVariant(dish));
    EXPECT_EQ(card.background(), QColor(Qt::white));  // the basic variant's until the colour is known
    // Earlier emissions are cleared so the counts below cover only the colour change.
    backgrounds.clear();

    // An event for another picture's address must not change this card's background.
    di.get<ToolsEventBus>()->post(EventDishImageLoaded{url("/other.png")});
    EXPECT_EQ(backgrounds.size(), 0);

    ASSERT_TRUE(spinUntil([&] { return !card.loading(); }));
    EXPECT_EQ(backgrounds.size(), 1);
    EXPECT_EQ(card.background(), QColor(0x10, 0x20, 0x30));
    EXPECT_FALSE(card.showPlaceholder());
    // With "background_dish" present the amount is drawn in the basic dark colour.
    EXPECT_EQ(card.priceColor(), QColor(0x10, 0x10, 0x10));
    EXPECT_EQ(card.currencyColor(), QColor(0x10, 0x10, 0x10));

    // A dish picture that fails shows the placeholder and is not reported.
    dish.imageUrl = url("/gone.png");
    card.setRecommendation(PromoItems::toVariant(dish));
    ASSERT_TRUE(spinUntil([&] { return !card.loading(); }));
    EXPECT_TRUE(card.showPlaceholder());
    // A failed dish picture leaves the failed list empty and sends no context event, unlike a
    // failed promotion picture.
    EXPECT_TRUE(di.get<ServiceAppContext>()->failedImageUrls().isEmpty());
    EXPECT_EQ(contextChanges, 0);
}
