/*
 * Renders the OrderCardsPage.qml fixture in the real frame, with its own services: design,
 * ServiceAppContext, an ImageCacheManager in a temporary folder, and the QML views. Each test
 * builds a context from a fixture JSON and sets it. It then opens the page at a window size with
 * route properties, checks named items, and shoots the page in three presets before popping it.
 * The context is held by the service, not by the page, so setting it before `open` or while the
 * page shows both reach the page. Pictures come from a loopback FakeHttpPeer.
 */
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "app/services/service_app_context.h"
#include "await.h"
#include "design_services.h"
#include "peers/fake_http_peer.h"
#include "platform/image_cache.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"
#include "test_paths.h"
#include "ui/ui_fixture.h"
#include "views/views_qml.h"

namespace {
// A failed open records a non-fatal failure, but the function still parses whatever was read.
Json fixture(const char* name) {
    QFile file(fixturesPath(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll().toStdString());
}

// The order column, the customer cards, the payment overlay and the slideshow in a real window at the
// three reference sizes and in the three variants.
class OrderCardsTest : public RootFrameTest {
protected:
    void SetUp() override {
        // The services are registered before the base SetUp runs; the window is then shown at its
        // normal size.
        registerDesignServices();
        di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
        const QString cacheFolder = cacheDir.path();
        // The folder path is copied into the lambda because the singleton is built lazily, on its
        // first `get`.
        di.registerLazySingleton<ImageCacheManager>(
            [cacheFolder] { return std::make_shared<ImageCacheManager>(cacheFolder); });
        registerViewsQml();
        RootFrameTest::SetUp();
        window()->showNormal();
    }
    void setContext(const Json& json) {
        // `processEvents` delivers the updates the new context queues before the caller checks
        // anything.
        di.get<ServiceAppContext>()->setContext(AppContext::fromJson(json));
        processEvents();
    }
    // Resizes, waits until the window reports exactly that size, pushes the fixture page with
    // `properties`, then waits 2.6 s. Returns the page item, or null if the page has no
    // "orderCardsPage".
    QQuickItem* open(int width, int height, const QVariantMap& properties) {
        window()->resize(width, height);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window()->width() == width && window()->height() == height; }, kEventWaitMs));
        RoutePage route = fixturePage("OrderCardsPage.qml");
        route.properties = properties;
        pushed = capture(AppUi::navigatorKey()->push(route));
        settle(2600);  // the counters count for 2 s
        return find("orderCardsPage");
    }
    // Saves one screenshot per preset, e.g. "order_three_1024x768_basic.png". It then resets the
    // design config to nullopt, so the next open starts without a preset.
    void shoot(const QString& name) {
        for (const char* preset : {"basic", "classic", "modern"}) {
            di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(preset));
            settle(300);
            saveScreenshot(name + QLatin1Char('_') + QLatin1String(preset) + QStringLiteral(".png"));
        }
        di.get<ServiceZarvinDesign>()->setDesignConfigType(std::nullopt);
    }

    QTemporaryDir cacheDir;
    // The result of the last push; each `open` overwrites it.
    std::shared_ptr<std::optional<RouteResult>> pushed;
};

// Encodes the picture as PNG in memory; if saving fails, the result is empty.
QByteArray png(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

const QSize kSizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};

// For example, QSize(1920, 1080) gives "1920x1080".
QString sizeName(const QSize& size) {
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}
}  // namespace

TEST_F(OrderCardsTest, OpenOrderOfTwoHundredLinesScrollsToItsEnd) {
    Json context = fixture("context_large.json");
    // The loyalty fields are filled so that the anonymous card and its QR code show beside the 200
    // lines.
    context["order"]["loyalty"]["bonusEarnEnabled"] = true;
    context["order"]["loyalty"]["orderPointsEarned"] = 1500;
    context["order"]["loyalty"]["anonymousGreetingText"] = "Добро пожаловать";
    context["order"]["loyalty"]["anonymousLoyaltyText"] = "Скидка 10% на 2 блюда";
    context["order"]["loyalty"]["anonymousQrData"] = "https://loyalty.example.test/join";
    setContext(context);
    for (const QSize& size : kSizes) {
        // With `serviceIcons` set, the service icons are expected visible below; the three-line
        // test opens without it and expects them hidden.
        QQuickItem* page = open(size.width(), size.height(), {{"serviceIcons", true}});
        ASSERT_NE(page, nullptr);
        auto* list = qobject_cast<QQuickItem*>(findItem(page, "orderLines"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->property("count").toInt(), 200);
        // A new context scrolls the list to its newest lines.
        setContext(context);
        settle(800);
        EXPECT_TRUE(list->property("atYEnd").toBool());
        // Only the lines about the end are laid out, not every line the scroll passed.
        int laidOut = 0;
        // Counts visible delegates under the content item. Fewer than 40 of the 200 means only
        // lines near the end are instantiated.
        for (QQuickItem* line : list->property("contentItem").value<QQuickItem*>()->childItems())
            laidOut += line->isVisible() ? 1 : 0;
        EXPECT_LT(laidOut, 40);
        // No current item keeps the first line's delegate alive far above the end.
        EXPECT_EQ(list->property("currentItem").value<QObject*>(), nullptr);
        EXPECT_TRUE(findItem(page, "serviceIcons")->isVisible());
        EXPECT_TRUE(findItem(page, "widgetAnonym")->isVisible());
        EXPECT_TRUE(findItem(page, "anonymQr")->isVisible());
        shoot(QStringLiteral("order_large_") + sizeName(size));
        // Popped for each size, so the next size pushes a fresh page at the new window size.
        AppUi::navigatorKey()->pop();
        settle();
    }
}

// The list keeps the delegates of unchanged lines: their price cells measure again for the new order,
// so the common price width is found again.
TEST_F(OrderCardsTest, KeptLinesMeasureTheirPricesAgain) {
    // Log capture is turned on so that LimitedConsoleOutput's cache can be read. `completions`
    // counts the lines containing "Orders fullCreated maxWidth[", one per pass that measures the
    // prices.
    registerLogger(false);
    const auto completions = [] {
        int count = 0;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash())
            count += entry.entry.message.contains(QStringLiteral("Orders fullCreated maxWidth[")) ? 1 : 0;
        return count;
    };
    Json context = fixture("context_three_lines.json");
    setContext(context);
    QQuickItem* page = open(1024, 768, {});
    ASSERT_NE(page, nullptr);
    // The first open gives one pass.
    EXPECT_EQ(completions(), 1);
    // Only the second line's name changes. Re-sending must add exactly one more pass, so the kept
    // lines are measured again with the rest.
    context["order"]["orderItems"][1]["primary"]["name"] = "Борщ";
    setContext(context);
    settle(300);
    EXPECT_EQ(completions(), 2);
    AppUi::navigatorKey()->pop();
    settle();
}

TEST_F(OrderCardsTest, ThreeLinesWithTheAnonymousCard) {
    setContext(fixture("context_three_lines.json"));
    for (const QSize& size : kSizes) {
        QQuickItem* page = open(size.width(), size.height(), {});
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(findItem(page, "serviceIcons")->isVisible());
        // The total is formatted with a dot for thousands and a comma for decimals, followed by
        // the ruble sign.
        EXPECT_EQ(findItem(page, "totalValue")->property("text").toString(), QStringLiteral("2.464,50 ₽"));
        shoot(QStringLiteral("order_three_") + sizeName(size));
        AppUi::navigatorKey()->pop();
        settle();
    }
}

// For each size: paying shows progress and no bonus line; paid with a client shows "done" and the
// bonus line. With `payment` off, the client card shows its placeholder; then a photo address
// replaces the placeholder with the photo.
TEST_F(OrderCardsTest, PayingAndPaidWithAClient) {
    // The client's photo from the loopback peer: a square picture, shown cut to a circle.
    FakeHttpPeer peer;
    ASSERT_TRUE(peer.start());
    // A 200x200 photo with a 100x100 square of another colour in its middle, so the circular cut
    // shows in the screenshot.
    QImage photo(200, 200, QImage::Format_RGB32);
    photo.fill(QColor(0xE0, 0x90, 0x40));
    QPainter painter(&photo);
    painter.fillRect(QRect(50, 50, 100, 100), QColor(0x30, 0x60, 0xC0));
    painter.end();
    peer.answer("GET", QStringLiteral("/anna.png"), ScriptedAnswer::text(200, png(photo), "image/png"));
    Json withPhoto = fixture("context_paid_client.json");
    // The photo context is the paid-client fixture with status "New" and the client's image from
    // the peer.
    withPhoto["order"]["status"] = "New";
    withPhoto["order"]["client"]["imageUrl"] = (peer.baseUrl() + "/anna.png").toStdString();
    Json paying = fixture("context_three_lines.json");
    // The paying context is the three-line order with `currentOvraScreen` set to "OrderPayScreen".
    paying["currentOvraScreen"] = "OrderPayScreen";
    Json paid = fixture("context_paid_client.json");
    paid["order"]["loyalty"]["orderPointsEarned"] = 150;
    for (const QSize& size : kSizes) {
        // The paying context is set again for each size, because the previous size ended on the
        // photo context.
        setContext(paying);
        QQuickItem* page = open(size.width(), size.height(), {{"payment", true}});
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(findItem(page, "paymentProgress")->isVisible());
        EXPECT_FALSE(findItem(page, "bonusLine")->isVisible());
        shoot(QStringLiteral("paying_") + sizeName(size));
        setContext(paid);
        page->setProperty("client", true);
        settle();
        EXPECT_TRUE(findItem(page, "paymentDone")->isVisible());
        EXPECT_TRUE(findItem(page, "bonusLine")->isVisible());
        shoot(QStringLiteral("paid_client_") + sizeName(size));
        page->setProperty("payment", false);
        settle();
        EXPECT_TRUE(findItem(page, "widgetClient")->isVisible());
        EXPECT_TRUE(findItem(page, "clientPoints")->isVisible());
        EXPECT_TRUE(findItem(page, "profilePlaceholder")->isVisible());
        shoot(QStringLiteral("client_card_") + sizeName(size));
        setContext(withPhoto);
        auto* shownPhoto = qobject_cast<QQuickItem*>(findItem(page, "profilePhoto"));
        ASSERT_NE(shownPhoto, nullptr);
        // The photo arrives over the network, so the test waits for it; the 2.2 s settle
        // afterwards precedes the screenshot.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPhoto->isVisible(); }, kEventWaitMs));
        EXPECT_FALSE(findItem(page, "profilePlaceholder")->isVisible());
        settle(2200);
        shoot(QStringLiteral("client_photo_") + sizeName(size));
        AppUi::navigatorKey()->pop();
        settle();
    }
}

// The card is at least 350 wide and otherwise as wide as its message on one line, up to the window.
TEST_F(OrderCardsTest, ThePaymentCardGrowsWithItsMessage) {
    const int windowWidth = 1024;
    struct Case {
        const char* name;
        bool capped;  // the card takes the window's width and the message wraps
    };
    // The names are ordered by length, so each card must be strictly wider than the last. Only the
    // final name is long enough to reach the window's width and wrap.
    const Case cases[] = {
        {"", false},
        {"Анна", false},
        {"Анна-Мария Константинопольская", false},
        {"Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна Анна", true},
    };
    Json paid = fixture("context_paid_client.json");
    setContext(paid);
    QQuickItem* page = open(windowWidth, 768, {{"payment", true}});
    ASSERT_NE(page, nullptr);
    // Starts at 0, so the first case only has to be wider than nothing.
    qreal previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paid["order"]["client"]["name"] = c.name;
        setContext(paid);
        settle(100);
        QQuickItem* card = findItem(page, "paymentCard");
        QQuickItem* message = findItem(page, "paymentMessage");
        ASSERT_NE(card, nullptr);
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->property("text").toString().startsWith(QString::fromUtf8(c.name)));
        EXPECT_GE(card->width(), 350);
        EXPECT_GT(card->width(), previous) << "the card grows with the message";
        EXPECT_LE(card->width(), windowWidth);
        // Capped means the card is exactly the window's width; the width is streamed when this
        // fails.
        EXPECT_EQ(card->width() == windowWidth, c.capped) << card->width();
        // The message wraps exactly when the card is capped, and it is never truncated.
        EXPECT_EQ(message->property("lineCount").toInt() > 1, c.capped);
        EXPECT_EQ(message->property("truncated").toBool(), false);
        previous = card->width();
    }
    AppUi::navigatorKey()->pop();
    settle();
}

TEST_F(OrderCardsTest, IdleSlideshow) {
    // Pictures from the loopback peer; the second address fails and leaves the slideshow.
    FakeHttpPeer peer;
    ASSERT_TRUE(peer.start());
    // Two 800x600 slides in different colours, labelled "Слайд 1" and "Слайд 2", so the screenshot
    // shows which one is up.
    const QColor colours[] = {QColor(0x30, 0x80, 0xC0), QColor(0xC0, 0x60, 0x30)};
    for (int i = 0; i < 2; ++i) {
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(colours[i]);
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 60));
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Слайд %1").arg(i + 1));
        painter.end();
        // Served as /slide0.png and /slide1.png. Nothing answers for /missing.png.
        peer.answer("GET", QStringLiteral("/slide%1.png").arg(i),
                    ScriptedAnswer::text(200, png(picture), "image/png"));
    }
    const QString base = peer.baseUrl();
    // The context holds only `orderOpened` and the three addresses, with the failing one in the
    // middle.
    Json context = Json::parse(R"({"orderOpened": false})");
    context["greetingPromoImages"] =
        Json::array({(base + "/slide0.png").toStdString(), (base + "/missing.png").toStdString(),
                     (base + "/slide1.png").toStdString()});
    setContext(context);
    for (const QSize& size : kSizes) {
        // The `mode` property "idle" opens the page on the slideshow.
        QQuickItem* page = open(size.width(), size.height(), {{"mode", "idle"}});
        ASSERT_NE(page, nullptr);
        ASSERT_NE(findItem(page, "widgetIdle"), nullptr);
        EXPECT_TRUE(findItem(page, "idleIndicator")->isVisible());
        shoot(QStringLiteral("idle_") + sizeName(size));
        AppUi::navigatorKey()->pop();
        settle();
    }
    // After all three sizes, the failed list holds exactly one entry, the missing address, even
    // though the page was opened three times.
    const QStringList failed = di.get<ServiceAppContext>()->failedImageUrls();
    EXPECT_EQ(failed, QStringList{base + "/missing.png"});
}
