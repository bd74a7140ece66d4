/*
 * Tests the design overlay around the root frame, fed by a fake HTTP peer that answers the design
 * service's image calls. SetUp registers storage, the event bus and the overlay's tool, then
 * points the tool at the peer. It also scripts two answers: the images call returns a link back to
 * the peer, which serves a generated mock-up PNG. The tests then set a URL on the tool or type one
 * into a debug block, and read the overlay's items by object name for size, visibility and
 * opacity.
 */
#include <QImage>
#include <QPainter>

#include "await.h"
#include "edge_png.h"
#include "peers/fake_http_peer.h"
#include "support/libs/figma/tools_figma.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"
#include "ui/ui_fixture.h"

namespace {

// The node-id 4-20 in the address is looked up as the key "4:20" in the scripted images answer, so
// both must change together.
const QString kMockUp = QStringLiteral("https://www.figma.com/design/Mock9/Display?node-id=4-20");

// A phone mock-up in a device frame, 430 wide as the design service exports it.
QByteArray mockUpPng() {
    // The image is 430 by 932 with a 20-wide frame all round, leaving a 390-wide screen area; the
    // first test expects the narrowed application to be 390 wide as well.
    QImage image(430, 932, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor("#111111"));
    painter.drawRoundedRect(QRectF(0, 0, 430, 932), 60, 60);
    painter.setBrush(QColor("#F4F1EA"));
    painter.drawRoundedRect(QRectF(20, 20, 390, 892), 44, 44);
    painter.setBrush(QColor("#2E7D32"));
    painter.drawRoundedRect(QRectF(40, 120, 350, 160), 16, 16);
    painter.setPen(QColor("#1E1E1E"));
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(QRectF(40, 320, 350, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mock-up"));
    painter.end();
    return pngBytes(image);
}

// The real root frame with the design overlay around it, fed by a fake design service.
class FigmaOverlayTest : public RootFrameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.start());
        di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
        di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
        di.registerLazySingleton<ToolsFigma>([] { return std::make_shared<ToolsFigma>(); });
        // The init is awaited so the storage is ready before anything below uses it.
        awaitTask(di.get<ToolsStorage>()->init());
        figma()->setBaseUrl(peer.baseUrl());
        figma()->init(QStringLiteral("figd_ui_test_token"));
        figma()->setFigmaEnabled(true);
        figma()->setFigmaUrl(QString());  // nothing typed yet
        peer.answer("GET", "/v1/images/Mock9",
                    ScriptedAnswer::json(
                        200, Json{{"images", {{"4:20", (peer.baseUrl() + "/img/mock.png").toStdString()}}}}));
        peer.answer("GET", "/img/mock.png", ScriptedAnswer::text(200, mockUpPng(), "image/png"));
        RootFrameTest::SetUp();
        window()->showNormal();
    }
    void TearDown() override {
        // Removing both keys keeps one test's switch and URL from being read back by the next.
        di.get<ToolsStorage>()->remove(ToolsFigma::figmaEnabledKey);
        di.get<ToolsStorage>()->remove(ToolsFigma::figmaUrlKey);
        RootFrameTest::TearDown();
    }

    std::shared_ptr<ToolsFigma> figma() { return di.get<ToolsFigma>(); }
    // A missing item records a non-fatal failure naming it and still returns null.
    QQuickItem* item(const char* name) const {
        QQuickItem* found = find(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Unlike item, a missing name here is no failure, just false, so absence can be tested.
    bool shown(const char* name) const {
        QQuickItem* found = find(name);
        return found && found->isVisible();
    }
    void click(QQuickItem* target) { QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(target)); }

    FakeHttpPeer peer;
};

}  // namespace

TEST_F(FigmaOverlayTest, SwitchedOnItNarrowsTheApplicationAndLaysThePictureOverIt) {
    resizeTo(1024, 768);
    settle(300);
    QQuickItem* childBox = item("figmaChildBox");
    ASSERT_NE(childBox, nullptr);
    EXPECT_DOUBLE_EQ(childBox->width(), 390);
    EXPECT_TRUE(shown("figmaPanel"));
    EXPECT_TRUE(shown("figmaError"));  // "null": nothing fetched yet
    // The controls stay fully transparent until a picture is shown.
    EXPECT_DOUBLE_EQ(item("figmaControls")->opacity(), 0);

    // Setting the URL is awaited, so the fetch from the peer is done before the checks.
    awaitTask(figma()->setFigmaUrl(kMockUp));
    settle(300);
    EXPECT_TRUE(shown("figmaPicture"));
    EXPECT_FALSE(shown("figmaError"));
    EXPECT_DOUBLE_EQ(item("figmaControls")->opacity(), 1);
    EXPECT_DOUBLE_EQ(item("figmaPicture")->width(), 430);
    EXPECT_DOUBLE_EQ(item("figmaPicture")->opacity(), 0.7);
    // The picture at the top of its layer, with 100 of space below it.
    QQuickItem* layer = item("figmaPictureLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_DOUBLE_EQ(item("figmaPicture")->y(), 0);
    EXPECT_DOUBLE_EQ(item("figmaPicture")->height(), 932);
    EXPECT_DOUBLE_EQ(layer->height(), 932 + 100);
    // The picture takes no touch: the application below gets it.
    const int taps = page()->property("taps").toInt();
    // The click lands 200 above the picture's centre, still within its 932 height, and the page's
    // tap counter must rise by one.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item("figmaPicture")) - QPoint(0, 200));
    EXPECT_EQ(page()->property("taps").toInt(), taps + 1);
    toasts().showMessage(QStringLiteral("Тост внутри колонки"));

    const QSize sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    for (const QSize size : sizes) {
        resizeTo(size.width(), size.height());
        settle(300);
        EXPECT_DOUBLE_EQ(item("figmaChildBox")->width(), 390);
        // At every size the application keeps its 390 width while the panel spans the whole window
        // width.
        EXPECT_DOUBLE_EQ(item("figmaPanel")->width(), size.width());
        saveScreenshot(QStringLiteral("figma_overlay_%1x%2.png").arg(size.width()).arg(size.height()));
    }

    // Hidden panel: the application takes the whole height, the panel's height joins the space below
    // the picture, an arrow brings the panel back.
    const qreal panelHeight = item("figmaPanel")->height();
    EXPECT_GT(panelHeight, 0);
    click(item("figmaHidePanel"));
    settle(300);
    EXPECT_FALSE(shown("figmaPanel"));
    EXPECT_TRUE(shown("figmaShowPanel"));
    EXPECT_DOUBLE_EQ(item("figmaMainArea")->height(), window()->height());
    // Hiding the panel moves its height into the space under the picture: 932 + 100 + the panel's
    // height.
    EXPECT_DOUBLE_EQ(layer->height(), 932 + 100 + panelHeight);
    saveScreenshot(QStringLiteral("figma_overlay_panel_hidden.png"));
    click(item("figmaShowPanel"));
    settle(300);
    EXPECT_TRUE(shown("figmaPanel"));

    // Switched off: only the application, at the full width.
    figma()->setFigmaEnabled(false);
    // The overlay learns of the switch through the event bus, and the widths are read only after
    // this event is posted.
    di.get<ToolsEventBus>()->post(EventFigmaUpdate{});
    settle(300);
    EXPECT_DOUBLE_EQ(item("figmaChildBox")->width(), window()->width());
    EXPECT_FALSE(shown("figmaPanel"));
    EXPECT_FALSE(shown("figmaPicture"));
}

TEST_F(FigmaOverlayTest, WhileAFetchRunsThePanelShowsProgressAndAFailureShowsItsText) {
    resizeTo(1024, 768);
    // The one-off answer is an empty JSON object delayed by 800 ms, so the 300 ms settle below
    // still sees the fetch running. When the answer arrives, it has no images entry.
    peer.answerOnce("GET", "/v1/images/Mock9",
                    ScriptedAnswer::json(200, Json::object()).after(std::chrono::milliseconds(800)));
    auto fetch = figma()->setFigmaUrl(kMockUp);
    settle(300);
    EXPECT_TRUE(shown("figmaLoading"));
    EXPECT_FALSE(shown("figmaError"));
    EXPECT_DOUBLE_EQ(item("figmaControls")->opacity(), 0);
    saveScreenshot(QStringLiteral("figma_overlay_loading.png"));
    awaitTask(std::move(fetch));
    settle(300);
    EXPECT_FALSE(shown("figmaLoading"));
    ASSERT_TRUE(shown("figmaError"));
    EXPECT_TRUE(item("figmaError")->property("text").toString().startsWith("TypeError"));
    saveScreenshot(QStringLiteral("figma_overlay_error.png"));
}

TEST_F(FigmaOverlayTest, TheDebugBlockTypesTheAddressAndSwitchesTheOverlay) {
    // The overlay starts switched off with a stored address ending in 4-2. The field must show
    // that stored text, and nothing is fetched until it changes.
    figma()->setFigmaEnabled(false);
    di.get<ToolsEventBus>()->post(EventFigmaUpdate{});
    di.get<ToolsStorage>()->putString(ToolsFigma::figmaUrlKey,
                                      "https://www.figma.com/design/Mock9/D?node-id=4-2");
    resizeTo(1024, 768);
    spawn([]() -> Task<void> {
        co_await AppUi::navigatorKey()->push(fixturePage("FigmaDebugBlockPage.qml"));
    }());
    settle(300);
    QQuickItem* field = item("figmaUrlField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "https://www.figma.com/design/Mock9/D?node-id=4-2");
    // Light texts on the dark panel, in the panel's text size once it is given.
    const auto caption = [&] {
        return item("figmaEnabledSwitch")->property("contentItem").value<QQuickItem*>();
    };
    ASSERT_NE(caption(), nullptr);
    for (QQuickItem* text : {item("figmaUrlLabel"), field, caption()}) {
        EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::white))
            << text->metaObject()->className();
    }
    // Setting textSize on the block must reach the label, the field and the caption.
    item("widgetDebugFigma")->setProperty("textSize", 24);
    settle(50);
    for (QQuickItem* text : {item("figmaUrlLabel"), field, caption()}) {
        EXPECT_EQ(text->property("font").value<QFont>().pixelSize(), 24) << text->metaObject()->className();
    }
    EXPECT_FALSE(figma()->image().has_value());  // nothing is fetched before the text changes
    click(field);
    QTest::keyClick(window(), Qt::Key_End);
    // End then "0" turns 4-2 into 4-20, the node the peer has a picture for, and the tool's URL
    // follows the field.
    typeText("0");
    settle(200);
    EXPECT_EQ(figma()->getFigmaUrl(), "https://www.figma.com/design/Mock9/D?node-id=4-20");
    // The fetch starts from the typing, so the test spins until the tool stops loading before
    // checking the image.
    ASSERT_TRUE(spinUntil([&] { return !figma()->isLoading(); }));
    EXPECT_TRUE(figma()->image().has_value());
    saveScreenshot(QStringLiteral("figma_debug_block.png"));

    // Clicking the switch turns the overlay on, bringing up the panel and the picture already
    // fetched.
    click(item("figmaEnabledSwitch"));
    settle(300);
    EXPECT_TRUE(figma()->isFigmaEnabled());
    EXPECT_TRUE(shown("figmaPanel"));
    EXPECT_TRUE(shown("figmaPicture"));
    saveScreenshot(QStringLiteral("figma_debug_block_switched_on.png"));
}
