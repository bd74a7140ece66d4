#include <QImage>

#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "await.h"
#include "edge_png.h"
#include "json_fixture.h"
#include "peers/fake_http_peer.h"
#include "ui/home_frame_test.h"

using namespace std::chrono_literals;

namespace {
// The home screen in the real frame while the slideshow shows, its pictures from a loopback peer.
class HomeIdle : public HomeFrameTest {
protected:
    void SetUp() override {
        HomeFrameTest::SetUp();
        resizeTo(1024, 768);
        ASSERT_TRUE(peer.start());
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(0x2E, 0x7D, 0x5B));
        peer.answer("GET", QStringLiteral("/greeting.png"),
                    ScriptedAnswer::text(200, pngBytes(image), "image/png"));
    }

    void pushHome() {
        RoutePage home;
        home.source = QUrl(QStringLiteral("qrc:/Lumeno/Views/ScreenHome.qml"));
        spawn([](RoutePage page) -> Task<void> { co_await AppUi::navigatorKey()->push(page); }(home));
        settle();
        ASSERT_NE(find("screenHome"), nullptr);
    }
    static void setContext(const Json& json) {
        di.get<ServiceAppContext>()->setContext(AppContext::fromJson(json));
    }
    QString url(const char* path) const { return peer.baseUrl() + QLatin1String(path); }

    // The class names of the view models (the objects beside the items) in the window.
    QStringList viewModels() const {
        QStringList names;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QObject* child : item->children()) {
                if (!qobject_cast<QQuickItem*>(child))
                    names << QString::fromLatin1(child->metaObject()->className());
            }
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(window()->contentItem());
        return names;
    }
    // The errors attached to the log lines whose message contains `part`.
    static QStringList errorsOf(const QString& part) {
        QStringList errors;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
            if (entry.entry.message.contains(part)) errors << entry.entry.error.value_or(QString());
        }
        return errors;
    }

    FakeHttpPeer peer;
};

const QStringList kMainLayoutModels = {"WidgetOrderModel",    "WidgetOrderSummaryModel", "DialogPaymentModel",
                                       "WidgetPromoBarModel", "WidgetAnonymModel",       "WidgetClientModel"};

QStringList mainLayoutModelsIn(const QStringList& models) {
    QStringList found;
    for (const QString& name : models) {
        if (kMainLayoutModels.contains(name)) found << name;
    }
    return found;
}
}  // namespace

// While the slideshow shows, nothing of the main layout exists, so contexts rebuild nothing of it;
// it is built when the order opens and goes again with the next slideshow.
TEST_F(HomeIdle, TheMainLayoutIsBuiltOnlyWhileItShows) {
    pushHome();
    // A closed order, a client and promotions that the hidden layout would draw.
    Json idle = jsonFixture("context_paid_client");
    idle["orderOpened"] = false;
    idle["greetingPromoImages"] = Json::array({url("/greeting.png").toStdString()});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        idle["order"]["number"] = std::to_string(100 + i);
        setContext(idle);
        settle(300);
        const QStringList models = viewModels();
        EXPECT_TRUE(models.contains("WidgetIdleModel"));
        EXPECT_EQ(mainLayoutModelsIn(models).join(' ').toStdString(), "");
        EXPECT_EQ(find("homeDebugOverlay"), nullptr);
    }

    Json opened = idle;
    opened["orderOpened"] = true;
    setContext(opened);
    settle(300);
    EXPECT_FALSE(viewModels().contains("WidgetIdleModel"));
    EXPECT_TRUE(mainLayoutModelsIn(viewModels()).contains("WidgetOrderModel"));
    ASSERT_NE(find("homeDebugOverlay"), nullptr);
    EXPECT_TRUE(find("homeDebugOverlay")->isVisible());

    setContext(idle);
    settle(300);
    EXPECT_EQ(mainLayoutModelsIn(viewModels()).join(' ').toStdString(), "");
}

// Each failed picture's two log lines say why, as far as its fetch tells: the status code, the
// network's error, an answer that is not a picture.
TEST_F(HomeIdle, PictureFailuresSayWhy) {
    peer.answer("GET", QStringLiteral("/missing.png"), ScriptedAnswer::text(404, "no such picture"));
    peer.answer("GET", QStringLiteral("/page.png"),
                ScriptedAnswer::text(200, "<html><body>Вход</body></html>", "text/html"));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/refused.png").arg(FakeHttpPeer::closedPort());
    struct Case {
        QString url;
        QString reason;
    };
    const Case cases[] = {{url("/missing.png"), QStringLiteral("HTTP status 404")},
                          {url("/page.png"), QStringLiteral("the answer is not a picture")},
                          {refused, QStringLiteral("Connection refused")}};
    Json idle = jsonFixture("context_small");
    idle["orderOpened"] = false;
    Json images = Json::array();
    for (const auto& c : cases) images.push_back(c.url.toStdString());
    images.push_back(url("/greeting.png").toStdString());
    idle["greetingPromoImages"] = images;
    pushHome();
    setContext(idle);

    // Failed pictures leave and the next come onto the pages; the error view's rebuild comes after
    // the frame, on the clock.
    auto context = di.get<ServiceAppContext>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            clock.advance(0ms);
            return std::all_of(std::begin(cases), std::end(cases),
                               [&](const Case& c) { return context->failedImageUrls().contains(c.url); });
        },
        kEventWaitMs))
        << context->failedImageUrls().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(context->getGreetingPromoImages(), QStringList{url("/greeting.png")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(errorsOf(QStringLiteral("Failed show ") + c.url).join('|').toStdString(),
                  c.reason.toStdString());
        EXPECT_EQ(errorsOf(QStringLiteral("errorWidget ") + c.url).join('|').toStdString(),
                  c.reason.toStdString());
    }
    EXPECT_TRUE(errorsOf(QStringLiteral("greeting.png")).isEmpty());
}
