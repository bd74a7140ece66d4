/*
 * Renders the promotion and recommendation pager inside a test page and checks its card layout,
 * picture fallbacks, indicator placement, classic frame and auto-advance timing. The fixture
 * registers the promo services with a temporary cache directory, starts a fake HTTP peer serving
 * generated PNG pictures, and only then runs the root frame setup. Helpers build promotion and
 * dish lists, push the test page through the navigator, jump the pager to a page, and walk the
 * item tree to collect recommendation cards. Each test pushes the page, resizes the window and
 * settles before measuring items in scene coordinates.
 */
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <map>

#include "app/libs/extensions/num_extensions.h"
#include "await.h"
#include "edge_png.h"
#include "peers/fake_http_peer.h"
#include "promo_services.h"
#include "ui/ui_fixture.h"
#include "views/promo/promo_items.h"
#include "views/views_qml.h"

namespace {
// A picture with some depth: a diagonal gradient and a round dish.
QByteArray photo(QColor from, QColor to) {
    // Format_RGB32 has no alpha channel, so the gradient covers every pixel opaquely before the
    // dish is drawn on top.
    QImage image(360, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 360, 360);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF4, 0xE8, 0xD8));
    painter.setPen(Qt::NoPen);
    // A light plate 220 wide and 160 high centred at (180, 230), then a smaller red filling 120 by
    // 80 slightly above it.
    painter.drawEllipse(QPointF(180, 230), 110, 80);
    painter.setBrush(QColor(0xC8, 0x50, 0x30));
    painter.drawEllipse(QPointF(180, 225), 60, 40);
    // The painter is ended before the image is encoded, so every stroke is in the returned PNG
    // bytes.
    painter.end();
    return pngBytes(image);
}

class PromoBarTest : public RootFrameTest {
protected:
    void SetUp() override {
        // The services, QML types and peer answers are all in place before RootFrameTest::SetUp
        // runs.
        registerPromoServices(cacheDir.path());
        registerViewsQml();
        // Without a running peer every picture address would fail, so the fixture stops here.
        ASSERT_TRUE(peer.start());
        peer.answer("GET", "/promo.png",
                    ScriptedAnswer::text(200, photo(QColor(0x40, 0x10, 0x10), Qt::black), "image/png"));
        peer.answer("GET", "/dish1.png",
                    ScriptedAnswer::text(200, photo(Qt::white, QColor(0xE0, 0xE0, 0xE0)), "image/png"));
        peer.answer("GET", "/dish2.png",
                    ScriptedAnswer::text(200, photo(QColor(0xF0, 0xE0, 0xC0), Qt::white), "image/png"));
        RootFrameTest::SetUp();
        window()->showNormal();
    }
    void TearDown() override { RootFrameTest::TearDown(); }
    // Absolute address of a path on the fake peer, e.g. "/promo.png" appended to its base URL.
    QString url(const char* path) const { return peer.baseUrl() + QString::fromLatin1(path); }

    // Three promotions: a short name with two tags, a long name with @GENERAL@ markers and one
    // tag, and a third with only a name, no tags and no picture.
    QVariantList promotions() const {
        Promotion shortName;
        shortName.name = QStringLiteral("Кофе −50%");
        shortName.tags = {QStringLiteral("Новинка"), QStringLiteral("Утро")};
        shortName.imageUrl = url("/promo.png");
        Promotion longName;
        longName.name = QStringLiteral(
            "Второй десерт @GENERAL@в подарок@GENERAL@ при заказе от 1 500 "
            "₽ "
            "каждый "
            "будний "
            "день");
        longName.tags = {QStringLiteral("Акция")};
        longName.imageUrl = url("/promo.png");
        Promotion stub;
        stub.name = QStringLiteral("Комбо дня");
        return PromoItems::toVariantList(QList<Promotion>{shortName, longName, stub});
    }
    QVariantList recommendations() const {
        QList<Recommendation> dishes;
        const char* names[] = {"Салат Цезарь с курицей", "Борщ",
                               "Лосось на гриле с овощами и соусом терияки"};
        const char* pictures[] = {"/dish1.png", "/dish2.png", ""};
        for (int i = 0; i < 3; ++i) {
            Recommendation dish;
            dish.name = QString::fromUtf8(names[i]);
            // An empty path, as for the third dish, gives an empty imageUrl rather than the bare
            // base URL.
            dish.imageUrl = *pictures[i] ? url(pictures[i]) : QString();
            // Prices 450, 1500 and 2550 for i = 0, 1, 2.
            dish.price = 450 + 1050 * i;
            dish.weight = 250;
            dish.weightType = QStringLiteral("г");
            dishes.push_back(dish);
        }
        return PromoItems::toVariantList(dishes);
    }
    // The test page with the pager where the home screen puts it.
    auto pushPager(const QVariantList& promotions, const QVariantList& recommendations) {
        RoutePage page = fixturePage("PromoBarPage.qml");
        page.properties = {{QStringLiteral("promotions"), promotions},
                           {QStringLiteral("recommendations"), recommendations}};
        // Callers keep the returned value in a local for the whole test.
        return capture(AppUi::navigatorKey()->push(page));
    }
    void showPage(int page) {
        QQuickItem* pager = find("keyPager");
        ASSERT_NE(pager, nullptr);
        // jumpTo is called by name on the QML pager with the page as a QVariant; 900 ms of
        // settling leaves room for the slide to finish.
        QMetaObject::invokeMethod(pager, "jumpTo", Q_ARG(QVariant, page));
        settle(900);
    }

    // Dishes named by index with prices 100 + i; picture i comes from pictures when given, and
    // QStringList::value gives an empty string past its end, so extra dishes have no picture.
    QVariantList dishes(int count, const QStringList& pictures = {}) const {
        QList<Recommendation> out;
        for (int i = 0; i < count; ++i) {
            Recommendation dish;
            dish.name = QStringLiteral("Блюдо %1").arg(i);
            dish.imageUrl = pictures.value(i);
            dish.price = 100 + i;
            out.push_back(dish);
        }
        return PromoItems::toVariantList(out);
    }
    // The scene rectangles of the cards drawn at all (shown and not fully transparent).
    QList<QRectF> drawnCards() const {
        QList<QRectF> out;
        collectDrawnCards(window()->contentItem(), 1, out);
        return out;
    }
    static void collectDrawnCards(QQuickItem* item, qreal opacity, QList<QRectF>& out) {
        // Opacity multiplies down the tree, so a card under a fully transparent parent counts as
        // not drawn even at its own opacity 1, e.g. 1 × 0 = 0.
        opacity *= item->opacity();
        // Returning here also skips the item's whole subtree.
        if (!item->isVisible() || opacity <= 0) return;
        if (item->objectName() == QLatin1String("recommendationCard"))
            out.push_back(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        for (auto* child : item->childItems()) collectDrawnCards(child, opacity, out);
    }
    // Every shown card of the window, holding its recommendation.
    static void collectCards(QQuickItem* item, QList<QQuickItem*>& out) {
        if (!item->isVisible()) return;
        // The card's parent is collected, since that is the item whose recommendation property the
        // tests read.
        if (item->objectName() == QLatin1String("recommendationCard")) out.push_back(item->parentItem());
        for (auto* child : item->childItems()) collectCards(child, out);
    }

    // Temporary directory handed to the promo services as their cache; it lives as long as the
    // fixture.
    QTemporaryDir cacheDir;
    FakeHttpPeer peer;
};
}  // namespace

// Rows of two from the bottom up; a page of two keeps its row in the upper half, where a full page
// has its top row, and leaves the lower half empty.
TEST_F(PromoBarTest, DishPagesFillTheirRowsFromTheBottomAndTwoDishesStayInTheUpperHalf) {
    // Starts with four dishes; the loop below swaps the list through the page's property instead
    // of pushing again.
    auto pushed = pushPager({}, dishes(4));
    resizeTo(1024, 768);
    settle();
    QQuickItem* page = find("promoPage");
    ASSERT_NE(page, nullptr);
    struct Case {
        int dishes, upper, lower;
    };
    // Each case gives the dish count and how many cards land in the upper and lower halves: four
    // fill both rows, two stay in the upper row, three put one above and two below.
    const Case cases[] = {{4, 2, 2}, {2, 2, 0}, {3, 1, 2}};
    qreal fullPageTop = -1;
    for (const Case& c : cases) {
        page->setProperty("recommendations", dishes(c.dishes));
        settle();
        QQuickItem* area = find("dishPage");
        ASSERT_NE(area, nullptr);
        const QRectF box = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        const QList<QRectF> cards = drawnCards();
        ASSERT_EQ(cards.size(), c.dishes) << c.dishes;
        QList<QRectF> upper, lower;
        // A card counts as upper when its bottom lies at or above the area's vertical centre, with
        // half a pixel of slack; the box check allows the same slack for fractional coordinates.
        for (const QRectF& card : cards) {
            EXPECT_TRUE(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(card)) << c.dishes;
            (card.bottom() <= box.center().y() + 0.5 ? upper : lower).push_back(card);
        }
        EXPECT_EQ(upper.size(), c.upper) << c.dishes << " dishes";
        EXPECT_EQ(lower.size(), c.lower) << c.dishes << " dishes";
        if (upper.isEmpty()) continue;
        // The first case with an upper row, the full page of four, sets the top that every later
        // upper row must match.
        if (fullPageTop < 0) fullPageTop = upper[0].top();
        for (const QRectF& card : upper) EXPECT_NEAR(card.top(), fullPageTop, 0.5) << c.dishes;
        // A row with one card keeps it at the start of the row.
        if (c.upper == 1 && !lower.isEmpty()) {
            const qreal rowStart = std::min(lower[0].left(), lower[1].left());
            EXPECT_NEAR(upper[0].left(), rowStart, 0.5);
        }
    }
    saveScreenshot(QStringLiteral("promo_three_dishes_1024x768.png"));
}

// A picture that arrives but cannot be shown gives way to the dish placeholder, like a failed fetch.
TEST_F(PromoBarTest, ADishPictureThatCannotBeShownShowsThePlaceholder) {
    const QByteArray png = photo(Qt::white, Qt::gray);
    // Only the first 64 bytes of a valid PNG, so the picture arrives with status 200 but cannot be
    // decoded.
    peer.answer("GET", "/cut.png", ScriptedAnswer::text(200, png.left(64), "image/png"));
    // An HTML body served for a picture address, the second case that cannot be shown.
    peer.answer("GET", "/page.png", ScriptedAnswer::text(200, "<html>busy</html>", "text/html"));
    auto pushed = pushPager({}, dishes(3, {url("/dish1.png"), url("/cut.png"), url("/page.png")}));
    resizeTo(1024, 768);
    // Which addresses must end on the placeholder; cards are matched by address, so their order in
    // the tree does not matter.
    const std::map<QString, bool> placeholderOf = {
        {url("/dish1.png"), false}, {url("/cut.png"), true}, {url("/page.png"), true}};
    auto shown = [](QQuickItem* card, const char* name) {
        QQuickItem* item = findItem(card, name);
        return item != nullptr && item->isVisible();
    };
    QList<QQuickItem*> cards;
    collectCards(window()->contentItem(), cards);
    ASSERT_EQ(cards.size(), 3);
    for (QQuickItem* card : cards) {
        const QString address = card->property("recommendation").toMap().value("imageUrl").toString();
        ASSERT_TRUE(placeholderOf.count(address)) << address.toStdString();
        const bool placeholder = placeholderOf.at(address);
        // Settled once either the picture or the placeholder shows.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return shown(card, "recommendationPicture") || shown(card, "dishPlaceholder"); },
            kEventWaitMs))
            << address.toStdString();
        // A further 200 ms lets a first result that is about to change settle before the final
        // checks.
        settle(200);
        EXPECT_EQ(shown(card, "dishPlaceholder"), placeholder) << address.toStdString();
        EXPECT_EQ(shown(card, "recommendationPicture"), !placeholder) << address.toStdString();
    }
    saveScreenshot(QStringLiteral("promo_dish_placeholders_1024x768.png"));
}

TEST_F(PromoBarTest, PagesOfEveryVariantAtTheThreeSizes) {
    auto pushed = pushPager(promotions(), recommendations());
    settle();
    QQuickItem* bar = find("promoBarUnderTest");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->property("currentIndex").toInt(), 0);
    ASSERT_NE(find("promoIndicator"), nullptr);
    EXPECT_TRUE(find("promoIndicator")->isVisible());

    const QList<QSize> sizes = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    const char* presets[] = {"basic", "classic", "modern"};
    for (const char* preset : presets) {
        // Each preset is set through the design service and then shown at all three sizes.
        di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(preset));
        for (const QSize& size : sizes) {
            resizeTo(size.width(), size.height());
            // Ten rounds in: item p of page 10n + p.
            for (int item = 0; item < 4; ++item) {
                showPage(40 + item);
                // On failure the message prints the pager's contentX, originX and width to show
                // where it stopped.
                EXPECT_EQ(bar->property("currentIndex").toInt(), item)
                    << find("keyPager")->property("contentX").toDouble() << " "
                    << find("keyPager")->property("originX").toDouble() << " "
                    << find("keyPager")->property("width").toDouble();
                // Names carry preset, size and item, e.g. promo_basic_1024x768_item0.png.
                saveScreenshot(QStringLiteral("promo_%1_%2x%3_item%4.png")
                                   .arg(QString::fromLatin1(preset))
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(item));
            }
        }
    }
}

// The dots keep to the pager's own bottom edge, below the modern card's bottom inset and its chips.
TEST_F(PromoBarTest, TheIndicatorSitsAboveThePagerBottomInEveryVariant) {
    auto pushed = pushPager(promotions(), recommendations());
    resizeTo(1280, 1024);
    // Expected gap, in design units per preset, between the pager's bottom and the dots' bottom;
    // it is converted with NumExtensions::h as the other heights here are.
    const std::pair<const char*, double> gaps[] = {{"basic", 20}, {"classic", 10}, {"modern", 20}};
    for (const auto& [preset, gap] : gaps) {
        di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(preset));
        settle();
        QQuickItem* bar = find("promoBarUnderTest");
        QQuickItem* indicator = find("promoIndicator");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(indicator, nullptr);
        // Both bottoms are mapped to scene coordinates so items with different parents compare.
        const double barBottom = bar->mapToScene(QPointF(0, bar->height())).y();
        const double dotsBottom = indicator->mapToScene(QPointF(0, indicator->height())).y();
        EXPECT_NEAR(barBottom - dotsBottom, NumExtensions::h(gap), 0.5) << preset;
    }
}

// The classic frame follows the display: line widths and lengths across by the width factor, line
// heights and lengths down by the height factor.
TEST_F(PromoBarTest, TheClassicFrameScalesWithTheDisplay) {
    di.get<ServiceZarvinDesign>()->setDesignConfigType(QStringLiteral("classic"));
    // Only the first promotion and no dishes, so the page holds a single classic card.
    auto pushed = pushPager(promotions().mid(0, 1), {});
    resizeTo(1920, 1080);
    settle();
    // At 1920×1080 the width and height factors must differ, or the test could not tell which
    // factor a segment used.
    ASSERT_NE(NumExtensions::w(1), NumExtensions::h(1));
    QQuickItem* top = find("classicFrameTop");
    QQuickItem* left = find("classicFrameLeft");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(left, nullptr);
    // The frame's origin is the top segment's scene position, its width that of the top segment
    // and its height that of the left segment.
    const QRectF frame(top->mapToScene(QPointF(0, 0)), QSizeF(top->width(), left->height()));
    struct Segment {
        const char* name;
        double width;         // 0: the frame's whole width
        double height;        // 0: the frame's whole height
        Qt::Alignment edges;  // the frame's edges it lies on
    };
    // Side lines are 1.5 units thick across and run the whole height; the two bottom pieces are
    // 100 units long from each corner and 1.5 units high.
    const Segment segments[] = {
        {"classicFrameTop", 0, NumExtensions::h(1.5), Qt::AlignTop | Qt::AlignLeft},
        {"classicFrameLeft", NumExtensions::w(1.5), 0, Qt::AlignTop | Qt::AlignLeft},
        {"classicFrameRight", NumExtensions::w(1.5), 0, Qt::AlignTop | Qt::AlignRight},
        {"classicFrameBottomLeft", NumExtensions::w(100), NumExtensions::h(1.5),
         Qt::AlignBottom | Qt::AlignLeft},
        {"classicFrameBottomRight", NumExtensions::w(100), NumExtensions::h(1.5),
         Qt::AlignBottom | Qt::AlignRight},
    };
    for (const Segment& segment : segments) {
        QQuickItem* item = find(segment.name);
        ASSERT_NE(item, nullptr) << segment.name;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // A zero in the table stands for the frame's whole width or height, as the Segment fields
        // say.
        EXPECT_NEAR(rect.width(), segment.width ? segment.width : frame.width(), 0.01) << segment.name;
        EXPECT_NEAR(rect.height(), segment.height ? segment.height : frame.height(), 0.01) << segment.name;
        if (segment.edges & Qt::AlignTop) EXPECT_NEAR(rect.top(), frame.top(), 0.01) << segment.name;
        if (segment.edges & Qt::AlignBottom) EXPECT_NEAR(rect.bottom(), frame.bottom(), 0.01) << segment.name;
        if (segment.edges & Qt::AlignLeft) EXPECT_NEAR(rect.left(), frame.left(), 0.01) << segment.name;
        if (segment.edges & Qt::AlignRight) EXPECT_NEAR(rect.right(), frame.right(), 0.01) << segment.name;
    }
}

TEST_F(PromoBarTest, ASinglePromotionHasNoIndicatorAndDoesNotSwipe) {
    auto pushed = pushPager(promotions().mid(0, 1), {});
    resizeTo(1024, 768);
    settle();
    QQuickItem* pager = find("keyPager");
    ASSERT_NE(pager, nullptr);
    // With one promotion the pager holds a single page and is not interactive, so it cannot be
    // swiped.
    EXPECT_FALSE(pager->property("interactive").toBool());
    EXPECT_EQ(pager->property("count").toInt(), 1);
    EXPECT_FALSE(find("promoIndicator")->isVisible());
    saveScreenshot(QStringLiteral("promo_single_1024x768.png"));
}

TEST_F(PromoBarTest, TheAutoAdvanceTurnsToTheNextItemAfterSixSeconds) {
    auto pushed = pushPager(promotions(), recommendations());
    resizeTo(1024, 768);
    settle();
    QQuickItem* bar = find("promoBarUnderTest");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->property("currentIndex").toInt(), 0);
    // The clock is virtual: 5999 ms is one short of the six-second period, so the index must stay
    // 0 even after settling.
    clock.advance(std::chrono::milliseconds(5999));
    settle(700);
    EXPECT_EQ(bar->property("currentIndex").toInt(), 0);
    // The last millisecond crosses six seconds and turns to item 1; another 6000 ms then turns to
    // item 2.
    clock.advance(std::chrono::milliseconds(1));
    settle(900);  // the 500 ms slide runs on real time
    EXPECT_EQ(bar->property("currentIndex").toInt(), 1);
    clock.advance(std::chrono::milliseconds(6000));
    settle(900);
    EXPECT_EQ(bar->property("currentIndex").toInt(), 2);
}
