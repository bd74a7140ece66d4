/*
 * Tests the payment overlay, the anonymous and client loyalty cards, the idle slideshow and the
 * profile placeholders against the app context held by the shared view-model fixture. Each test
 * loads a context, either inline JSON or a named fixture, builds a model, calls componentComplete
 * and reads its properties. Several then replace the context or the design on the same model and
 * read again, so these models must follow later changes rather than keep what they saw at
 * creation. The slideshow test runs on a VirtualClock: timer advances and work deferred to the
 * next frame happen only when the test advances time, including by zero.
 */
#include <QSignalSpy>

#include "app/app_translates.h"
#include "app/models/events.h"
#include "support/tools/tinted_icon_provider.h"
#include "view_model_fixture.h"
#include "views/home/screen_home_model.h"
#include "views/home/widget_anonym_model.h"
#include "views/home/widget_client_model.h"
#include "views/home/widget_idle_model.h"
#include "views/home/widget_profile_image_model.h"
#include "views/order/dialog_payment_model.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {
// Puts the app on OrderPayScreen and sets the given JSON text as the order, so each payment case
// only has to spell out the order object.
Json orderContext(const char* order) {
    Json context = Json::parse(R"({"currentOvraScreen": "OrderPayScreen"})");
    context["order"] = Json::parse(order);
    return context;
}

// Empty subclass; ViewModelTest supplies setContext, setFixture, setDesign, the di container and
// linesContaining used below.
class PaymentAndCardsTest : public ViewModelTest {};
}  // namespace

// The overlay's state comes from the order status and its loyalty block. The bonus line appears
// only for a closed order with positive points, and the two gaps switch from 10/40 to 18/26
// exactly when it appears: 150 points gives "+150" with 18 and 26, while 0 or -3 points keep 10
// and 40. A missing or empty client name selects the anonymous thank-you message.
TEST_F(PaymentAndCardsTest, PaymentOverlayTable) {
    struct Case {
        const char* order;
        bool paid;
        const char* title;
        QString message;
        const char* number;
        // Expected spacing under the title; it changes together with gapAfterMessage whenever the
        // bonus line shows.
        double gapAfterTitle;
        double gapAfterMessage;
    };
    // Client message for the name "Анна", used by every row whose order carries that name.
    const QString clientMessage = QStringLiteral("Анна, спасибо за заказ! Приятного аппетита");
    const QString anonym = AppTranslates::dialogPaymentSuccessMessageAnonym.toString();
    const Case cases[] = {
        {R"({"status": "New", "loyalty": {"orderPointsEarned": 150}, "client": {"name": "Анна"}})", false,
         "ОПЛАТА", AppTranslates::dialogPaymentMessage.toString(), "", 10, 40},
        {R"({"status": "Closed", "loyalty": {"orderPointsEarned": 150}, "client": {"name": "Анна"}})", true,
         "ОПЛАЧЕНО", clientMessage, "+150", 18, 26},
        {R"({"status": "Closed", "loyalty": {"orderPointsEarned": 0}, "client": {"name": "Анна"}})", true,
         "ОПЛАЧЕНО", clientMessage, "", 10, 40},
        {R"({"status": "Closed", "loyalty": {"orderPointsEarned": -3}, "client": {"name": "Анна"}})", true,
         "ОПЛАЧЕНО", clientMessage, "", 10, 40},
        {R"({"status": "Closed", "loyalty": {"orderPointsEarned": 150}})", true, "ОПЛАЧЕНО", anonym, "", 10,
         40},
        // A client without a name still earns: the anonymous message with the bonus line.
        {R"({"status": "Closed", "loyalty": {"orderPointsEarned": 1500}, "client": {"name": ""}})", true,
         "ОПЛАЧЕНО", anonym, "+1500", 18, 26},
    };
    // A new dialog for each row, so nothing from an earlier row carries into the next.
    for (const auto& c : cases) {
        setContext(orderContext(c.order));
        DialogPaymentModel dialog;
        dialog.componentComplete();
        // Failure output names the order JSON of the row that failed.
        SCOPED_TRACE(c.order);
        EXPECT_EQ(dialog.paid(), c.paid);
        EXPECT_EQ(dialog.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog.message(), c.message);
        // The bonus line must show exactly when the expected number string is non-empty, that is,
        // when its first character is not the terminating zero.
        EXPECT_EQ(dialog.bonusLineShown(), *c.number != 0);
        EXPECT_EQ(dialog.bonusNumber(), c.number);
        EXPECT_DOUBLE_EQ(dialog.gapAfterTitle(), c.gapAfterTitle);
        EXPECT_DOUBLE_EQ(dialog.gapAfterMessage(), c.gapAfterMessage);
    }
    // withName fills only the first %s. A template without %s comes back unchanged, and "%s и %s"
    // with "Анна" gives "Анна и %s".
    EXPECT_EQ(DialogPaymentModel::withName("Спасибо", "Анна"), "Спасибо");
    EXPECT_EQ(DialogPaymentModel::withName("%s и %s", "Анна"), "Анна и %s");
}

// The paid-client fixture earns 25 points. The test checks the plural word, the colours and the
// text styles under the default design, then under "classic", then again after the context is
// cleared.
TEST_F(PaymentAndCardsTest, PaymentOverlayBonusWordAndLook) {
    setFixture("context_paid_client.json");
    DialogPaymentModel dialog;
    dialog.componentComplete();
    EXPECT_EQ(dialog.bonusNumber(), "+25");
    // The word is the plural form for the earned count, lowercased; for 25 that is "бонусов".
    EXPECT_EQ(dialog.bonusWord(), AppTranslates::pluralBonus(25).toLower());
    EXPECT_EQ(dialog.bonusWord(), "бонусов");
    // An alpha of 102 out of 255 is a 40% black veil; under "classic" it becomes 204, or 80%.
    EXPECT_EQ(dialog.background(), QColor(0, 0, 0, 102));
    EXPECT_EQ(dialog.accentColor(), QColor(0xFF, 0x1E, 0x1E));
    EXPECT_EQ(dialog.successColor(), QColor(0x42, 0xAF, 0x00));
    // The number at 24/20 of the message size.
    EXPECT_DOUBLE_EQ(dialog.numberStyle().pixelSize, 24);
    EXPECT_EQ(dialog.messageStyle().font.weight(), 500);
    // The same dialog is read again after the design switch with no rebuild call, so the colour
    // getters must follow the current design.
    setDesign("classic");
    EXPECT_EQ(dialog.background().alpha(), 204);
    EXPECT_EQ(dialog.successColor(), QColor(0x51, 0xCF, 0x5E));
    // Without a context: the paying look.
    di.get<ServiceAppContext>()->clear();
    DialogPaymentModel empty;
    empty.componentComplete();
    EXPECT_FALSE(empty.paid());
    EXPECT_FALSE(empty.bonusLineShown());
}

// Four promo addresses, one of them not http(s). The event counter proves that image failures are
// recorded without posting EventAppContextChanged.
TEST_F(PaymentAndCardsTest, IdleSlideshowFailuresOnVirtualTime) {
    VirtualClock clock;
    setContext(Json::parse(R"({"greetingPromoImages": ["https://img.test/a.png", "https://img.test/b.png",
                                                       "https://img.test/c.png", "file:///etc/passwd"]})"));
    int events = 0;
    // Counts every EventAppContextChanged posted while the test runs; both checks expect zero.
    const auto subscription = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
        [&](const EventAppContextChanged&) { ++events; });
    WidgetIdleModel idle;
    idle.componentComplete();
    // Addresses that are not http(s) are never fetched: they count as failed at once.
    EXPECT_EQ(idle.images(),
              (QStringList{"https://img.test/a.png", "https://img.test/b.png", "https://img.test/c.png"}));
    EXPECT_TRUE(di.get<ServiceAppContext>()->failedImageUrls().contains("file:///etc/passwd"));
    // Every shown image is also in the preload list, and nothing else is.
    EXPECT_EQ(idle.precached(), idle.images());
    EndlessPager& pager = *idle.pager();
    // Three pages for the three remaining images, moving one item at a time.
    EXPECT_EQ(pager.count(), 3);
    EXPECT_TRUE(pager.advancesSingleItem());
    QSignalSpy animations(&pager, &EndlessPager::animateRequested);
    // One 6 s period gives exactly one animation request, toward page 1.
    clock.advance(6000ms);
    ASSERT_EQ(animations.size(), 1);
    EXPECT_EQ(animations[0][0].toInt(), 1);

    // On page 2 (image c) the last image fails both ways: two lines, one address, no event.
    pager.setPosition(2);
    EXPECT_EQ(pager.currentIndex(), 2);
    idle.reportLoadFailure("https://img.test/c.png", "404");
    EXPECT_EQ(pager.count(), 2);
    EXPECT_EQ(pager.currentIndex(), 0);  // the index follows the new count at once
    // Reporting c again through the error view adds its own log line, but the set of failed
    // addresses still holds c only once.
    idle.reportErrorView("https://img.test/c.png", "404");
    // A zero advance runs the work queued for the next frame, which is where the error-view line
    // is written.
    clock.advance(0ms);
    EXPECT_EQ(linesContaining("Failed show https://img.test/c.png"), 1);
    EXPECT_EQ(linesContaining("errorWidget https://img.test/c.png"), 1);
    EXPECT_EQ(di.get<ServiceAppContext>()->failedImageUrls().count("https://img.test/c.png"), 1);
    EXPECT_EQ(events, 0);

    // The error view alone rebuilds only after the current frame.
    idle.reportErrorView("https://img.test/b.png", "timeout");
    EXPECT_EQ(idle.images().size(), 2);
    clock.advance(0ms);
    EXPECT_EQ(idle.images(), QStringList{"https://img.test/a.png"});
    EXPECT_EQ(idle.precached(), idle.images());
    // One image still advances every 6 seconds; the last failure leaves an empty slideshow.
    animations.clear();
    // Even with a single image, the 6 s timer still requests an animation.
    clock.advance(6000ms);
    EXPECT_EQ(animations.size(), 1);
    // The last failure empties the slideshow; 12 s, two full periods, then brings no animation.
    idle.reportLoadFailure("https://img.test/a.png", "404");
    EXPECT_TRUE(idle.images().isEmpty());
    animations.clear();
    clock.advance(12000ms);
    EXPECT_EQ(animations.size(), 0);
    EXPECT_EQ(events, 0);
}

// With no context the card is hidden. The three-lines fixture shows a greeting, a QR code and
// loyalty text split into runs whose numbers carry the accent red.
TEST_F(PaymentAndCardsTest, AnonymousCard) {
    EXPECT_FALSE([] {
        WidgetAnonymModel none;
        none.componentComplete();
        return none.shown();
    }());
    setFixture("context_three_lines.json");
    WidgetAnonymModel card;
    card.componentComplete();
    EXPECT_TRUE(card.shown());
    EXPECT_EQ(card.greeting(), "ДОБРО ПОЖАЛОВАТЬ");
    EXPECT_TRUE(card.qrShown());
    QStringList texts;
    QList<bool> accents;
    // Records each run's text, and whether it uses the accent colour, to compare both against the
    // expected split.
    for (const TextRun& run : card.loyaltyRuns()) {
        texts << run.text;
        accents << (run.color == QColor(0xFF, 0x1E, 0x1E));
    }
    // "10" and "2" are the accented runs; the text between them keeps the plain colour.
    EXPECT_EQ(texts, (QStringList{"СКИДКА ", "10", "% НА ", "2", " БЛЮДА"}));
    EXPECT_EQ(accents, (QList<bool>{false, true, false, true, false}));
    // The black code stands on a light ground of its own wherever the left column is dark: the
    // classic column in its light theme, the basic and modern ones in the dark theme.
    const struct {
        const char* preset;
        const char* theme;
        bool grounded;
    } grounds[] = {
        {"basic", "light", false},  {"basic", "dark", true},    {"classic", "light", true},
        {"classic", "dark", false}, {"modern", "light", false}, {"modern", "dark", true},
    };
    for (const auto& g : grounds) {
        SCOPED_TRACE(std::string(g.preset) + " " + g.theme);
        setDesign(g.preset);
        di.get<ServiceZarvinDesign>()->setDesignConfigColor(QString::fromLatin1(g.theme));
        // A column lightness below 128 counts as dark. The ground is then opaque with lightness
        // above 200; otherwise it is fully transparent.
        EXPECT_EQ(ScreenHomeModel::leftColumnColorOfDesign().lightness() < 128, g.grounded) << "the column";
        if (g.grounded) {
            EXPECT_GT(card.qrGround().lightness(), 200);
            EXPECT_EQ(card.qrGround().alpha(), 255);
        } else {
            EXPECT_EQ(card.qrGround().alpha(), 0);
        }
    }
    // Clears the theme override and goes back to "basic", so the span checks below do not depend
    // on the last row of the table.
    di.get<ServiceZarvinDesign>()->setDesignConfigColor(std::nullopt);
    setDesign("basic");
    // "42" becomes a single span and the empty string none. In "<b>1</b>" the digit splits the
    // text into three spans, and the tags come out escaped as text.
    EXPECT_EQ(WidgetAnonymModel::_getStyledTextSpans("42").size(), 1);
    EXPECT_TRUE(WidgetAnonymModel::_getStyledTextSpans("").isEmpty());
    // Escaped runs: markup from outside stays text.
    EXPECT_EQ(WidgetAnonymModel::_getStyledTextSpans("<b>1</b>").size(), 3);
    EXPECT_TRUE(
        ToolsRichText::toStyledText(WidgetAnonymModel::_getStyledTextSpans("<b>1")).contains("&lt;b&gt;"));

    // The same card follows each new context. Greeting or loyalty text alone shows the card, QR
    // data alone shows nothing, and the QR code appears here only together with loyalty text.
    struct Case {
        const char* greeting;
        const char* text;
        const char* qr;
        bool shown;
        bool loyalty;
        bool qrShown;
    };
    const Case cases[] = {
        {"", "", "data", false, false, false},
        {"Привет", "", "", true, false, false},
        {"", "Скидка 5", "data", true, true, true},
    };
    for (const auto& c : cases) {
        Json context = Json::parse(R"({"order": {}})");
        context["order"]["loyalty"] = Json{{"anonymousGreetingText", c.greeting},
                                           {"anonymousLoyaltyText", c.text},
                                           {"anonymousQrData", c.qr}};
        setContext(context);
        EXPECT_EQ(card.shown(), c.shown) << c.greeting << c.text;
        EXPECT_EQ(card.loyaltyShown(), c.loyalty) << c.greeting << c.text;
        EXPECT_EQ(card.qrShown(), c.qrShown) << c.greeting << c.text;
    }
}

// Rows of the client card: with recommendations and no promotions the bottom line recommends
// dishes; with promotions it shows the greeting message in capitals; with bonus earning on, the
// card shrinks from 208 to 100, drops the bottom line and shows the points.
TEST_F(PaymentAndCardsTest, ClientCard) {
    struct Case {
        const char* loyalty;
        double height;
        const char* bottom;
        bool points;
    };
    const Case cases[] = {
        {R"({"recommendations": [{"name": "r"}], "promotions": [], "clientGreetingMessage": "Рады"})", 208,
         "РЕКОМЕНДУЕМ ПОПРОБОВАТЬ", false},
        {R"({"recommendations": [{"name": "r"}], "promotions": [{"name": "p"}], "clientGreetingMessage": "Рады"})",
         208, "РАДЫ", false},
        {R"({"recommendations": [{"name": "r"}], "promotions": [{"name": "p"}], "bonusEarnEnabled": true})",
         100, "", true},
    };
    // Created before any context, so it starts hidden; the same card then follows each row's
    // context.
    WidgetClientModel card;
    card.componentComplete();
    EXPECT_FALSE(card.shown());
    for (const auto& c : cases) {
        Json context = Json::parse(R"({"order": {"client": {"name": "Анна", "surname": "Петрова"}}})");
        context["order"]["loyalty"] = Json::parse(c.loyalty);
        // Every row gets 1500 points, so after the loop the points text must read "1", a no-break
        // space, then "500".
        context["order"]["loyalty"]["clientPointsTotal"] = 1500;
        setContext(context);
        SCOPED_TRACE(c.loyalty);
        EXPECT_TRUE(card.shown());
        EXPECT_DOUBLE_EQ(card.cardHeight(), c.height);
        EXPECT_EQ(card.bottomText(), QString::fromUtf8(c.bottom));
        EXPECT_EQ(card.bottomShown(), *c.bottom != 0);
        EXPECT_EQ(card.pointsShown(), c.points);
        // Only the first name is shown, in capitals; the surname is left out.
        EXPECT_EQ(card.name(), "АННА");
    }
    EXPECT_EQ(card.pointsText(), "1" + QString(QChar(0x00A0)) + "500");
    EXPECT_EQ(card.pointsLabel(), "Бонусов");
    EXPECT_EQ(card.greetingLabel(), "Здравствуйте,");
}

// The built-in placeholder is the male profile SVG, tinted light grey on the accent red.
TEST_F(PaymentAndCardsTest, ProfilePlaceholders) {
    ProfilePlaceholder builtIn = WidgetProfileImageModel::getPlaceholder();
    EXPECT_EQ(builtIn.source, QUrl("qrc:/assets/images/profile_male.svg"));
    EXPECT_TRUE(builtIn.tinted);
    EXPECT_EQ(builtIn.tint, QColor(0xF8, 0xF8, 0xF8));
    EXPECT_EQ(builtIn.background, QColor(0xFF, 0x1E, 0x1E));
    // The pictures the cards and the payment overlay tint, through the kit's icon provider.
    TintedIconProvider provider;
    const auto tinted = [&provider](const char* asset, const QColor& color) {
        const QString source = TintedIconProvider::source(QString::fromLatin1(asset), color);
        return provider.requestImage(source.mid(QStringLiteral("image://tinted/").size()), nullptr,
                                     QSize(50, 50));
    };
    EXPECT_FALSE(tinted("assets/images/profile_male.svg", Qt::red).isNull());
    const QImage done = tinted("assets/icons/promo_done.svg", QColor(0x42, 0xAF, 0));
    // A pixel near the top centre of the done icon carries the tint, while the corner stays fully
    // transparent.
    EXPECT_EQ(done.pixelColor(25, 4), QColor(0x42, 0xAF, 0));
    EXPECT_EQ(done.pixelColor(0, 0).alpha(), 0);
}

// Clears the build-config state first so that only the keys of each row reach the placeholder.
TEST_F(PaymentAndCardsTest, ConfiguredPlaceholderTable) {
    ServiceZarvinBuildConfig::resetForTesting();
    struct Case {
        const char* keys;
        const char* source;
        bool svg;
        bool tinted;
    };
    // A male key turns tinting off but keeps the built-in picture. A neutral key keeps only its
    // file name, under qrc:/assets/images/, and is taken as SVG from a case-insensitive ".SVG"
    // ending. A value with no usable file name, such as "/files/..", falls back to the built-in
    // SVG, untinted.
    const Case cases[] = {
        {R"({})", "qrc:/assets/images/profile_male.svg", true, true},
        {R"({"avatar_placeholder_male": "/files/m.png"})", "qrc:/assets/images/profile_male.svg", true,
         false},
        {R"({"avatar_placeholder_neutral": "/files/a/neutral.png"})", "qrc:/assets/images/neutral.png", false,
         false},
        {R"({"avatar_placeholder_female": "f", "avatar_placeholder_neutral": "x/Neutral.SVG"})",
         "qrc:/assets/images/Neutral.SVG", true, false},
        // A name from outside stays inside the images folder.
        {R"({"avatar_placeholder_neutral": "/files/.."})", "qrc:/assets/images/profile_male.svg", true,
         false},
    };
    for (const auto& c : cases) {
        BuildConfig build;
        build.generalConfig.config = DesignConfig::fromJson(Json::parse(c.keys));
        di.get<ServiceZarvinBuildConfig>()->setBuildConfig(build);
        di.get<ServiceZarvinDesign>()->onBuildConfigUpdate();
        const ProfilePlaceholder placeholder = WidgetProfileImageModel::getPlaceholder();
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(placeholder.source, QUrl(QString::fromUtf8(c.source)));
        EXPECT_EQ(placeholder.isSvg, c.svg);
        EXPECT_EQ(placeholder.tinted, c.tinted);
        // Tinted placeholders sit on the accent red and the others on light grey.
        EXPECT_EQ(placeholder.background, c.tinted ? QColor(0xFF, 0x1E, 0x1E) : QColor(0xF8, 0xF8, 0xF8));
    }
    // From the debug address: the neutral value joined to its host.
    ServiceZarvinBuildConfig::setDebugUrl(QStringLiteral("https://design.example.test/api/"));
    ServiceZarvinBuildConfig::useDebugUrl = true;
    const ProfilePlaceholder remote = WidgetProfileImageModel::getPlaceholder();
    EXPECT_EQ(remote.source, QUrl("https://design.example.test/files/.."))
        << remote.source.toString().toStdString();
    // Resets again so the debug flag and address do not reach the checks below.
    ServiceZarvinBuildConfig::resetForTesting();

    // The photo itself only over http(s).
    setContext(Json::parse(R"({"order": {"client": {"name": "Анна", "imageUrl": "ftp://x/y.png"}}})"));
    WidgetProfileImageModel image;
    image.componentComplete();
    EXPECT_TRUE(image.photo().isEmpty());
    setContext(Json::parse(R"({"order": {"client": {"name": "Анна", "imageUrl": "https://x.test/y.png"}}})"));
    EXPECT_EQ(image.photo(), QUrl("https://x.test/y.png"));
}
