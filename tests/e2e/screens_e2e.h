#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "await.h"
#include "context_task.h"
#include "display_environment.h"
#include "display_home.h"
#include "edge_png.h"
#include "json_fixture.h"
#include "peers/fake_back_end.h"
#include "qml_reports.h"
#include "rabbit_broker.h"
#include "sanitizers.h"
#include "test_paths.h"
#include "text_contrast.h"
#include "x_session.h"

// Every screen of the display in a real window: the real binary on a private X server, paired with the
// fake back end through its own dialogs, fed contexts through the broker, driven by real pointer and
// key events. Each screen is written as a PNG under the build folder and checked from the window
// itself: the view tree the binary writes (texts by object name, nothing drawn outside the window),
// barcodes read back from the picture and, on the guest's screens in both colour themes, how every
// text's ink stands against its ground.

inline RabbitBroker& broker() {
    return RabbitBrokerEnvironment::broker();
}

inline const QString kCode = QStringLiteral("e2e-code-7");
inline const QString kRestaurant = QStringLiteral("Ромашка");  // of pairingPayloadOfPos1()
inline const QString kPairedTerminal = QStringLiteral("t-1");
inline const QString kPin = QStringLiteral("4321");  // the fake back end's terminal settings
inline const QString kQrData = QStringLiteral("https://loyalty.example.test/join?c=42");
// A text the guest must read stands at least this far from its ground. The designs reach it in the
// themes they were drawn for (the modern light total, yellow on coral, is about 2.2:1); text drawn in
// nearly its ground's colour measures 1.0 to 1.3:1.
inline constexpr double kMinimumContrast = 1.8;

// Texts the contrast check leaves out.
inline QList<LeftOut> leftOutOfContrast() {
    return {
        {"discountValue", "discountValue", nullptr, "no discount: the amount in the summary's dim colour"},
        {"discountCurrency", "discountValue", nullptr, "no discount: its \u20bd takes the dim colour too"},
        {"pointsValue", "pointsValue", nullptr, "no points spent: the amount in the dim colour"},
        {"promotionsHeading", "promotionsCount", nullptr,
         "no promotion applied: the box and its texts recede"},
        {"promotionsCount", "promotionsCount", nullptr, "no promotion applied: the box and its texts recede"},
        {"bonusesHeading", "bonusesCounter", nullptr, "nothing to earn: the box and its texts recede"},
        {"bonusesCounter", "bonusesCounter", nullptr, "nothing to earn: the box and its texts recede"},
        {"priceAmount", "priceAmount", nullptr,
         "a modifier that costs nothing: its amount in the dim colour"},
        {"promoNameText", nullptr, "basic",
         "on the promotion's own picture, with no tone or gradient of the design's over it"},
    };
}

// A picture for an image address: a diagonal gradient in a colour of its own. The client's photo and
// the promotions' banners ("/p…") are square like the places they fill.
inline QByteArray pictureFor(const QString& path) {
    const bool square = path.startsWith(QLatin1String("/p"));
    QImage image(square ? 240 : 640, square ? 240 : 480, QImage::Format_RGB32);
    const QColor colour = QColor::fromHsv(int(qHash(path) % 360), 160, 220);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, colour.darker(220));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return pngBytes(image);
}

struct Variant {
    const char* name;
    QSize screen;
};

class ScreensE2E : public ::testing::Test, protected DisplayHome {
protected:
    explicit ScreensE2E(Variant chosen) : variant(chosen) {}

    bool isBasic() const { return QLatin1String(variant.name) == QLatin1String("basic"); }

    void SetUp() override {
#ifdef LUMENO_UNDER_ASAN
        // The sanitized binary is several times slower: one variant walks every screen there.
        if (!isBasic()) GTEST_SKIP() << "one variant under the sanitizers";
#endif
        if (const QStringList missing = XSession::missingTools(); !missing.isEmpty()) {
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(prepare(broker()));
        ASSERT_TRUE(images.start());
        images.setFallback([](const RecordedRequest& request) {
            return ScriptedAnswer::text(200, pictureFor(request.path), "image/png");
        });
        backEnd.payloads[kCode] = Json{{"seconds_left", 55}, {"payload", pairingPayloadOfPos1()}};
        treePath = home.filePath("view-tree.json");
    }

    void TearDown() override {
        if (display.state() != QProcess::NotRunning) {
            display.kill();
            display.waitForFinished(5000);
        }
        x.stop();
        if (!queue.isEmpty()) broker().deleteQueue(queue);
    }

    // The display on its own X server; paired by its command line when `paired`.
    void startDisplay(bool paired) {
        QString error;
        ASSERT_TRUE(x.start(variant.screen, &error)) << error.toStdString();
        shotsDir = e2eScreensDir() + QLatin1Char('/') + QLatin1String(variant.name);
        QDir(shotsDir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(shotsDir));
        auto env = x.environment(displayEnvironment(home));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("LUMENO_DISPLAY_SETTINGS", settingsPath);
        env.insert("LUMENO_VIEW_TREE_FILE", treePath);
        display.setProcessEnvironment(env);
        display.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments;
        if (paired) arguments << QString::fromStdString(pairingPayloadOfPos1().dump());
        display.start(displayBinary(), arguments);
        ASSERT_TRUE(display.waitForStarted(10000));
        ASSERT_TRUE(waitFor([](const ViewTree& tree) { return tree.has("screenHome"); }, kEventWaitMs))
            << diagnostics();
        if (paired) ASSERT_NO_FATAL_FAILURE(waitListening());
    }

    void waitListening() {
        ASSERT_TRUE(spinUntil([&] { return broker().consumerTags(queue).contains(queue); }, kEventWaitMs))
            << "the display does not consume its queue\n"
            << diagnostics();
    }

    std::string diagnostics() {
        output += display.readAll();
        return (backEnd.requestLines().join("\n") + "\n" + QString::fromUtf8(output.right(4000)))
            .toStdString();
    }

    // The names of the drawn items, for failure messages.
    QString namesDrawn() const {
        QStringList names;
        for (const auto& item : tree().items) {
            if (!item.drawn.isEmpty() && !item.name.isEmpty()) names << item.name;
        }
        names.removeDuplicates();
        return names.join(QLatin1Char(' '));
    }

    ViewTree tree() const {
        return ViewTree::read(treePath).value_or(ViewTree{});
    }

    bool waitFor(const std::function<bool(const ViewTree&)>& condition, int limitMs = kEventWaitMs) {
        return spinUntil(
            [&] {
                const auto read = ViewTree::read(treePath);
                return read && condition(*read);
            },
            limitMs);
    }
    bool waitForName(const QString& name, int limitMs = kEventWaitMs) {
        return waitFor([&](const ViewTree& t) { return t.has(name); }, limitMs);
    }
    bool waitForText(const QString& name, const QString& text, int limitMs = kEventWaitMs) {
        return waitFor([&](const ViewTree& t) { return t.textOf(name).contains(text, Qt::CaseInsensitive); },
                       limitMs);
    }

    // A click in the middle of the last drawn item of that name (the top-most route comes last), once
    // it stands still: a dialog that is still coming in moves its buttons.
    void tap(const QString& name, int count = 1) {
        std::optional<QRectF> last;
        int same = 0;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 3000) {
            const ViewTree read = tree();
            const auto items = read.all(name);
            const std::optional<QRectF> now =
                items.isEmpty() ? std::nullopt : std::optional<QRectF>(items.last()->drawn);
            same = now && now == last ? same + 1 : 0;
            if (same == 2) {
                ASSERT_TRUE(x.click(now->center(), count));
                return;
            }
            last = now;
            spinUntil([] { return false; }, 120);
        }
        FAIL() << (last ? "still moving: " : "nothing drawn named ") << name.toStdString();
    }
    // A double tap on the main layout, clear of its cards and buttons.
    void doubleTapHome() {
        const ViewTree read = tree();
        const ViewItem* column = read.find("homeLeftColumn");
        ASSERT_NE(column, nullptr) << "the main layout is not shown";
        ASSERT_TRUE(x.click(column->drawn.bottomLeft() + QPointF(8, -8), 2));
    }

    // Waits until two grabs of the screen are equal (animations done), for at most `limitMs`.
    QImage settled(int limitMs = 3000) {
        QImage last = x.grab();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < limitMs) {
            spinUntil([] { return false; }, 200);
            QImage next = x.grab();
            if (next == last) return next;
            last = std::move(next);
        }
        return last;
    }

    struct Shot {
        QString path;
        QImage image;
        ViewTree tree;  // of the frame on the picture
    };

    // The screen as it settled, written as <variant>/<name>.png, with the view tree of that frame;
    // every drawn item inside the window.
    Shot capture(const QString& name) {
        Shot taken;
        for (int attempt = 0; attempt < 5; ++attempt) {
            taken.image = settled();
            taken.tree = tree();
            // A display busy for a moment draws no frame while its counters or pager still move: the
            // two agree once neither the screen nor the tree has changed for a while.
            spinUntil([] { return false; }, 400);
            if (x.grab() == taken.image && tree().sequence == taken.tree.sequence) break;
        }
        taken.path = shotsDir + QLatin1Char('/') + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(taken.path).path());
        EXPECT_FALSE(taken.image.isNull()) << "no picture of the screen";
        EXPECT_TRUE(taken.image.save(taken.path)) << taken.path.toStdString();
        // The frame's view tree beside it, for a failure's reader.
        const QString treeCopy = shotsDir + QLatin1Char('/') + name + QStringLiteral(".json");
        QFile::remove(treeCopy);
        QFile::copy(treePath, treeCopy);
        EXPECT_EQ(taken.tree.window, variant.screen) << "the window does not cover the screen";
        const QStringList outside = taken.tree.drawnOutsideWindow();
        EXPECT_TRUE(outside.isEmpty()) << name.toStdString() << ": drawn outside the window:\n"
                                       << outside.join("\n").toStdString();
        return taken;
    }
    QString shot(const QString& name) {
        return capture(name).path;
    }

    // A screen the guest sees, under <variant>/<theme>/: every text on it must read against its ground.
    QString guestShot(const QString& name) {
        const Shot taken = capture(theme + QLatin1Char('/') + name);
        const QStringList faint =
            faintTexts(taken.image, taken.tree, QLatin1String(variant.name), kMinimumContrast,
                       leftOutOfContrast(), QStringLiteral("dialogPayment"));
        EXPECT_TRUE(faint.isEmpty()) << variant.name << " " << theme.toStdString() << " "
                                     << name.toStdString() << ": texts below " << kMinimumContrast
                                     << ":1 against their ground (" << taken.path.toStdString() << "):\n"
                                     << faint.join("\n").toStdString();
        return taken.path;
    }

    void publish(Json context) {
        context["terminalId"] = "pos-1";
        // Pictures come from the local image peer.
        static const QRegularExpression imageHost(QStringLiteral(R"(https://(img|images)\.example\.test/)"));
        QString text = QString::fromStdString(context.dump());
        text.replace(imageHost, images.baseUrl() + QLatin1Char('/'));
        ASSERT_TRUE(broker().publish(queue, contextTaskMessage(ownId, Json::parse(text.toStdString()))));
    }

    // Unpaired: the connect dialog; the code typed and confirmed pairs, and the status dialog opens.
    void pairThroughConnectDialog(const QString& shotName) {
        ASSERT_TRUE(waitForName("dialogConnect", kEventWaitMs)) << diagnostics();
        ASSERT_TRUE(waitForText("dialogConnectTitle", "Подключение дисплея"));
        const ViewTree before = tree();
        EXPECT_FALSE(before.has("WidgetGeneralDialog_Close")) << "the connect dialog is cancellable";
        EXPECT_FALSE(before.textOf("dialogConnectMessage").isEmpty());
        shot(shotName);
        ASSERT_NO_FATAL_FAILURE(tap("codeField"));
        ASSERT_TRUE(x.typeText(kCode));
        const auto asked = backEnd.requestsOf(FakeBackEnd::Route::payload).size();
        ASSERT_NO_FATAL_FAILURE(tap("connectButton"));
        // The confirmation names the restaurant.
        ASSERT_TRUE(waitForText("alertMessage", kRestaurant)) << diagnostics();
        EXPECT_TRUE(tree().textOf("alertTitle").contains("Подключение к ресторану", Qt::CaseInsensitive));
        ASSERT_NO_FATAL_FAILURE(tap("alertMainButton"));
        ASSERT_TRUE(waitForText("alertTitle", "Дисплей подключён", kEventWaitMs)) << diagnostics();
        ASSERT_NO_FATAL_FAILURE(waitListening());
        EXPECT_EQ(backEnd.requestsOf(FakeBackEnd::Route::payload).size(), asked + 1);
    }

    // Service mode: the double tap shows the icons; the PIN dialog guards them.
    void openServiceIcon(const QString& icon) {
        // A double tap while they show would hide them.
        if (!tree().has(icon)) ASSERT_NO_FATAL_FAILURE(doubleTapHome());
        ASSERT_TRUE(waitForName(icon, kEventWaitMs)) << "no service icons after a double tap";
        ASSERT_NO_FATAL_FAILURE(tap(icon));
    }
    void enterPin(const QString& shotName = {}) {
        ASSERT_TRUE(waitForName("dialogSettingsPin", kEventWaitMs));
        ASSERT_TRUE(waitForText("pinTitle", "PIN"));
        ASSERT_TRUE(x.typeText(kPin.left(2)));
        if (!shotName.isEmpty()) {
            ASSERT_TRUE(waitFor([](const ViewTree& t) { return t.allText().count(QChar(0x2022)) == 2; }))
                << "two masked digits expected";
            shot(shotName);
        }
        ASSERT_TRUE(x.typeText(kPin.mid(2)));
        ASSERT_TRUE(waitFor([](const ViewTree& t) { return t.allText().count(QChar(0x2022)) == 4; }));
        ASSERT_NO_FATAL_FAILURE(tap("pinButton"));
        ASSERT_TRUE(waitFor([](const ViewTree& t) { return !t.has("dialogSettingsPin"); }, kEventWaitMs))
            << "the right PIN did not close the dialog";
    }

    // The debug panel through service mode.
    bool openDebugPanel() {
        openServiceIcon("debugIcon");
        if (HasFatalFailure()) return false;
        waitFor([](const ViewTree& t) { return t.has("dialogSettingsPin") || t.has("screenDebug"); },
                kEventWaitMs);
        if (!tree().has("dialogSettingsPin")) return tree().has("screenDebug");
        enterPin();
        // The panel slides in from the right.
        return !HasFatalFailure() && waitFor(
                                         [](const ViewTree& t) {
                                             const ViewItem* panel = t.find("screenDebug");
                                             return panel && panel->rect.x() == 0;
                                         },
                                         kEventWaitMs);
    }

    // The anonymous card's QR code, read back from the picture.
    void expectQr(const QString& shotPath) {
        const QString read = XSession::barcodes(shotPath).join(' ');
        EXPECT_EQ(read.toStdString(), kQrData.toStdString())
            << "the card's QR code in " << shotPath.toStdString();
    }

    // The customer-facing screens, each from one published context.
    void walkCustomerScreens() {
        const Json threeLines = jsonFixture("context_three_lines");

        Json idle = threeLines;
        idle["orderOpened"] = false;
        idle["greetingPromoImages"] =
            Json{"https://img.example.test/greeting-a.png", "https://img.example.test/greeting-b.png"};
        publish(idle);
        ASSERT_TRUE(waitForName("idlePages")) << diagnostics();
        EXPECT_FALSE(tree().has("homeLeftColumn")) << "the slideshow comes alone";
        spinUntil([&] { return images.requests().size() >= 1; }, 5000);
        guestShot("idle");

        Json anonymous = threeLines;
        anonymous["order"]["orderItems"] = Json::array();
        anonymous["order"]["discountAmount"] = 0;
        anonymous["order"]["loyalty"]["orderPointsSpent"] = 0;
        publish(anonymous);
        ASSERT_TRUE(waitForName("anonymQr")) << diagnostics();
        ASSERT_TRUE(waitForText("anonymGreeting", "Добро пожаловать"));
        const QString anonymousShot = guestShot("anonymous_card");
        expectQr(anonymousShot);

        publish(threeLines);
        ASSERT_TRUE(waitForText("orderTitle", "42")) << diagnostics();
        ASSERT_TRUE(waitFor([](const ViewTree& t) {
            const QString texts = t.allText();
            // The list follows its end: the last lines are in view.
            return texts.contains("Половина А") && texts.contains("Половина Б") && texts.contains("Борт");
        })) << "the last order lines";
        EXPECT_FALSE(tree().textOf("totalValue").isEmpty());
        const QString orderShot = guestShot("order_3");
        expectQr(orderShot);

        Json promos = threeLines;
        promos["order"]["loyalty"]["promotions"] = Json{
            {{"name", "Кофе в подарок"}, {"tags", {"day"}}, {"imageUrl", "https://img.example.test/p1.png"}},
            {{"name", "Десерт дня"}, {"tags", {"new"}}, {"imageUrl", "https://img.example.test/p2.png"}}};
        promos["order"]["loyalty"]["recommendations"] = Json{{{"name", "Чизкейк"},
                                                              {"tags", {"new"}},
                                                              {"imageUrl", "https://img.example.test/r1.png"},
                                                              {"price", "320"},
                                                              {"weight", 150},
                                                              {"weightType", "г"}},
                                                             {{"name", "Лимонад"},
                                                              {"tags", Json::array()},
                                                              {"imageUrl", "https://img.example.test/r2.png"},
                                                              {"price", "190"},
                                                              {"weight", 400},
                                                              {"weightType", "мл"}}};
        publish(promos);
        ASSERT_TRUE(waitForName("promoBar")) << diagnostics();
        EXPECT_TRUE(waitFor([](const ViewTree& t) {
            return t.has("recommendationPicture") || t.has("promoPicture");
        })) << "the pager's pictures did not load";
        guestShot("promotions_recommendations");

        Json client = jsonFixture("context_paid_client");
        client["currentOvraScreen"] = "OrderScreen";
        client["orderOpened"] = true;
        client["order"]["status"] = "New";
        client["order"]["client"]["imageUrl"] = "https://img.example.test/photo.png";
        publish(client);
        ASSERT_TRUE(waitForText("clientName", "Анна")) << diagnostics();
        EXPECT_FALSE(tree().has("dialogPayment"));
        EXPECT_TRUE(tree().has("clientPoints"));
        EXPECT_TRUE(
            tree().allText().contains(QRegularExpression(QStringLiteral("1[\\s\\x{00a0}\\x{202f}]500"))))
            << "the client's 1500 points";
        guestShot("client_card");

        publish(jsonFixture("context_large"));
        ASSERT_TRUE(waitForText("orderTitle", "1042")) << diagnostics();
        guestShot("order_200");

        Json paying = threeLines;
        paying["currentOvraScreen"] = "OrderPayScreen";
        publish(paying);
        ASSERT_TRUE(waitForName("dialogPayment")) << diagnostics();
        ASSERT_TRUE(waitForText("paymentTitle", "Оплата"));
        guestShot("paying");

        publish(jsonFixture("context_paid_client"));
        ASSERT_TRUE(waitForName("paymentDone")) << diagnostics();
        EXPECT_FALSE(tree().textOf("paymentTitle").isEmpty());
        guestShot("paid");

        publish(threeLines);
        ASSERT_TRUE(
            waitFor([](const ViewTree& t) { return !t.has("dialogPayment") && t.has("orderLines"); }));
    }

    // Settings: PIN, status, unbinding; the connect dialog comes back and pairs again.
    void walkServiceDialogs() {
        ASSERT_NO_FATAL_FAILURE(openServiceIcon("settingsIcon"));
        ASSERT_NO_FATAL_FAILURE(enterPin("pin_dialog"));
        ASSERT_TRUE(waitForText("alertTitle", "Дисплей подключён"));
        ASSERT_TRUE(waitForText("alertMessage", kRestaurant));
        EXPECT_TRUE(tree().textOf("alertMessage").contains(kPairedTerminal));
        shot("status_dialog");
        ASSERT_NO_FATAL_FAILURE(tap("alertMainButton"));
        ASSERT_TRUE(waitForText("alertTitle", "Отключение дисплея"));
        ASSERT_NO_FATAL_FAILURE(tap("alertMainButton"));
        ASSERT_NO_FATAL_FAILURE(pairThroughConnectDialog("connect_dialog"));
        ASSERT_NO_FATAL_FAILURE(tap("WidgetGeneralDialog_Close"));
        ASSERT_TRUE(
            waitFor([](const ViewTree& t) { return !t.has("widgetAlert") && !t.has("dialogConnect"); }));
    }

    // Opens the debug panel, taps the chip `prefix + value` until the panel says `said + value`, writes
    // the panel as `shotName` when one is given and closes it with its back arrow.
    void chooseOnDebugPanel(const QString& prefix, const QString& value, const QString& said,
                            const QString& shotName = {}) {
        ASSERT_TRUE(openDebugPanel()) << "the debug icon opened no panel";
        const auto chosen = [&](const ViewTree& t) { return t.allText().contains(said + value); };
        for (int attempt = 0; attempt < 2 && !waitFor(chosen, attempt ? 2000 : 0); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(tap(prefix + value));
        }
        ASSERT_TRUE(waitFor(chosen)) << "the panel does not show " << (said + value).toStdString() << ": "
                                     << tree().allText().left(300).toStdString();
        if (!shotName.isEmpty()) shot(shotName);
        // The panel's back arrow closes it.
        ASSERT_NO_FATAL_FAILURE(tap("screenDebugBack"));
        ASSERT_TRUE(waitFor([](const ViewTree& t) {
            return !t.has("screenDebug") && t.has("homeLeftColumn");
        })) << "the debug panel stays: "
            << namesDrawn().toStdString() << "\n"
            << diagnostics();
    }

    // One run of the binary through every screen.
    void walkEveryScreen() {
        const bool basic = isBasic();
        ASSERT_NO_FATAL_FAILURE(startDisplay(!basic));
        if (basic) {
            // An unpaired start asks for the code; the published context then shows the order.
            ASSERT_NO_FATAL_FAILURE(pairThroughConnectDialog("unpaired_start"));
            ASSERT_NO_FATAL_FAILURE(tap("WidgetGeneralDialog_Close"));
            publish(jsonFixture("context_three_lines"));
            ASSERT_TRUE(waitForText("orderTitle", "42")) << diagnostics();
            shot("paired_order");
        }
        // The debug panel: the design variant is chosen there.
        ASSERT_NO_FATAL_FAILURE(
            chooseOnDebugPanel("presetChip_", variant.name, "Current preset: ", "debug_panel"));
        // The build configuration asks for the light theme; the panel's chip then turns every design dark.
        ASSERT_NO_FATAL_FAILURE(walkCustomerScreens());
        theme = QStringLiteral("dark");
        ASSERT_NO_FATAL_FAILURE(chooseOnDebugPanel("themeChip_", "dark", "Current theme: "));
        ASSERT_NO_FATAL_FAILURE(walkCustomerScreens());
        ASSERT_NO_FATAL_FAILURE(walkServiceDialogs());
        EXPECT_EQ(display.state(), QProcess::Running) << diagnostics();
        output += display.readAll();
        const QStringList reports = qmlReportsIn(output);
        EXPECT_TRUE(reports.isEmpty()) << describeQmlReports(reports);
    }

    XSession x;
    const Variant variant;
    QString theme = QStringLiteral("light");
    FakeHttpPeer images;
    QString treePath, shotsDir;
    QProcess display;
    QByteArray output;
};
