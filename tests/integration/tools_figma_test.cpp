/*
 * Tests the image-export tool against a local HTTP peer that plays both the export endpoint and
 * the picture host. Setting an address extracts a file key and a node id, asks the export endpoint
 * for a download address, and then fetches the picture from that address. Each test resets the
 * container, adds a capturing log output and points the tool at the peer. The peer's fallback
 * answers any export with a link back to itself; single tests queue one-off answers ahead of it.
 * Outcomes are read from the tool's image, error and loading state, the update events it posts,
 * the captured log, and the requests the peer recorded.
 */
#include "support/libs/figma/tools_figma.h"

#include <gtest/gtest.h>

#include <QImage>

#include "await.h"
#include "edge_png.h"
#include "peers/fake_http_peer.h"
#include "support/app/app_support.h"
#include "support/app/di.h"
#include "support/libs/figma/widget_debug_figma_model.h"
#include "support/libs/figma/widget_tools_figma_model.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

namespace {

// A long, distinctive token, so that any leak into logs, errors or headers can be found with a
// plain substring search.
const QString kToken = QStringLiteral("figd_k3y_0f_th3_t3st_d0_n0t_l34k_1234567890AB");

struct Capture : LogOutput {
    QStringList lines;
    void output(const OutputEntry& entry) override {
        // Appends the entry's error after " | ", the exact shape the failure test filters the
        // captured lines for.
        lines << entry.entry.message + (entry.entry.error ? " | " + *entry.entry.error : QString());
    }
};

// Solid-colour pictures of different sizes and colours encode to different bytes, so the tests can
// tell which fetch's result was kept.
QByteArray pngOf(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return pngBytes(image);
}

class ToolsFigmaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.start());
        di.reset();
        capture = std::make_shared<Capture>();
        // The capture goes to the logger as an extra output, so each test can read every message
        // logged during it.
        registerLogger(false, 100000, 500, 0.2, {capture});
        di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
        di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
        di.registerLazySingleton<ToolsFigma>([] { return std::make_shared<ToolsFigma>(); });
        awaitTask(AppSupport::init());
        // The preferences file outlives each test.
        di.get<ToolsStorage>()->remove(ToolsFigma::figmaEnabledKey);
        di.get<ToolsStorage>()->remove(ToolsFigma::figmaUrlKey);
        // Both the base URL and the token are set on every test, because the tool is created fresh
        // after di.reset and later tests change both.
        figma()->setBaseUrl(peer.baseUrl());
        figma()->init(kToken);
        updates = di.get<ToolsEventBus>()->subscribe<EventFigmaUpdate>(
            [this](const EventFigmaUpdate&) { ++events; });
        // The service answers every export with a download address on the same peer.
        peer.setFallback([this](const RecordedRequest& request) {
            // Echoes back whatever ids value was requested as the key of the images object. Any
            // node id the tool extracts then resolves to the one download address on the peer.
            if (request.path.startsWith("/v1/images/")) {
                QString id;
                for (const auto& [name, value] : request.queryItems())
                    if (name == "ids") id = value;
                return ScriptedAnswer::json(
                    200,
                    Json{{"images", {{id.toStdString(), (peer.baseUrl() + "/img/pic.png").toStdString()}}}});
            }
            if (request.path == "/img/pic.png") return ScriptedAnswer::text(200, picture, "image/png");
            // Any other path gets a 404, so an unexpected request surfaces as an HTTP error rather
            // than a success.
            return ScriptedAnswer::json(404, Json{{"detail", "no route"}});
        });
    }
    void TearDown() override {
        // The subscription is dropped while the event bus that issued it is still registered.
        updates.reset();
        di.reset();
    }

    std::shared_ptr<ToolsFigma> figma() { return di.get<ToolsFigma>(); }
    // Empty when the load fails; the tool's error then carries the reason.
    std::optional<QByteArray> load(const QString& url) { return awaitTask(figma()->setFigmaUrl(url)); }
    // Only export calls, in arrival order; picture downloads to the peer are left out.
    QList<RecordedRequest> exports() const {
        QList<RecordedRequest> found;
        for (const auto& request : peer.requests())
            if (request.path.startsWith("/v1/images/")) found << request;
        return found;
    }
    void expectNoTokenAnywhere() {
        EXPECT_FALSE(capture->lines.join('\n').contains(kToken));
        // The error text, when there is one, must not echo the token either.
        EXPECT_FALSE(figma()->error().value_or(QString()).contains(kToken));
    }

    FakeHttpPeer peer;
    std::shared_ptr<Capture> capture;
    // A 43 by 93 picture; its proportions set the overlay height checked in the overlay test.
    QByteArray picture = pngOf(43, 93, Qt::blue);
    std::shared_ptr<EventBusSubscriber<EventFigmaUpdate>> updates;
    int events = 0;
};

}  // namespace

TEST_F(ToolsFigmaTest, AddressesGiveTheFileKeyAsOnePathSegmentAndTheNodeIdAsOneQueryValue) {
    struct Case {
        QString url;
        QString path;  // "" when nothing may be requested
        QString ids;
    };
    // Dashed ids such as 12-345 become 12:345, and an encoded colon decodes to 1:2. An encoded
    // ampersand stays inside the single ids value. Addresses with no key, no node id, an empty
    // node id, or a key that decodes to slashes or a question mark must be refused before anything
    // is sent.
    const std::vector<Case> cases = {
        {"https://www.figma.com/design/AbC123xyz/Mock-up?node-id=12-345&t=q1", "/v1/images/AbC123xyz",
         "12:345"},
        {"https://www.figma.com/file/KEY9/Name?node-id=1%3A2", "/v1/images/KEY9", "1:2"},
        {"https://www.figma.com/design/KEY9?node-id=7-8-9", "/v1/images/KEY9", "7:8:9"},
        {"https://www.figma.com/design/KEY9/x?node-id=1-2%26ids%3D9", "/v1/images/KEY9", "1:2&ids=9"},
        {"https://www.figma.com/design?node-id=1-2", "", ""},
        {"https://www.figma.com/design/KEY9/Name", "", ""},
        {"https://www.figma.com/design/KEY9/Name?node-id=", "", ""},
        {"https://www.figma.com/design/..%2F..%2Fv1%2Fme/x?node-id=1-2", "", ""},
        {"https://www.figma.com/design/KEY%3F9/x?node-id=1-2", "", ""},
        {"not an address at all", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        peer.clearRequests();
        const auto image = load(c.url);
        EXPECT_FALSE(figma()->isLoading());
        // A refused address sets the fixed "not extracted" error and sends no request at all, the
        // picture download included.
        if (c.path.isEmpty()) {
            EXPECT_FALSE(image.has_value());
            EXPECT_EQ(figma()->error(), QStringLiteral("Error: not extracted"));
            EXPECT_TRUE(peer.requests().isEmpty());
            continue;
        }
        ASSERT_EQ(exports().size(), 1);
        const RecordedRequest sent = exports()[0];
        EXPECT_EQ(sent.path, c.path);
        // Exactly ids then format: an extra item smuggled through the node id would make this list
        // differ.
        const QList<std::pair<QString, QString>> query{{"ids", c.ids}, {"format", "png"}};
        EXPECT_EQ(sent.queryItems(), query);
        EXPECT_EQ(sent.header("X-Figma-Token"), kToken.toUtf8());
        EXPECT_EQ(image, picture);
        EXPECT_EQ(figma()->image(), picture);
        EXPECT_FALSE(figma()->error().has_value());
    }
}

TEST_F(ToolsFigmaTest, ThePictureDownloadCarriesNoToken) {
    ASSERT_EQ(load("https://www.figma.com/design/KEY9/x?node-id=1-2"), picture);
    const auto downloads = peer.requestsTo("GET", "/img/pic.png");
    ASSERT_EQ(downloads.size(), 1);
    // The token belongs only to the export call. The download goes to whatever address the export
    // returned, so every header value is checked for it as well.
    EXPECT_FALSE(downloads[0].hasHeader("X-Figma-Token"));
    for (const auto& [name, value] : downloads[0].headers)
        EXPECT_FALSE(value.contains(kToken.toUtf8())) << name.data();
}

TEST_F(ToolsFigmaTest, FailuresAreKeptAsTextAndLoggedWithoutTheToken) {
    const QString url = "https://www.figma.com/design/KEY9/x?node-id=1-2";
    const QString exportPath = "/v1/images/KEY9";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString expected;  // the error begins with it
    };
    const QString picturePath = peer.baseUrl() + "/img/pic.png";
    // A 201 export answer still fails, with UNKNOWN. The download address is looked up under the
    // colon form of the id, so an answer keyed 1-2 finds nothing. A file address is refused. A 203
    // download fails with its body text as the error. A closed port fails as an HTTP error, and an
    // empty token fails before any request.
    const std::vector<Case> cases = {
        {"status",
         [&] {
             peer.answerOnce("GET", exportPath, ScriptedAnswer::json(403, Json{{"err", "Invalid token"}}));
         },
         "HttpError"},
        {"other success status",
         [&] { peer.answerOnce("GET", exportPath, ScriptedAnswer::json(201, Json::object())); },
         "Error: UNKNOWN"},
        {"garbage", [&] { peer.answerOnce("GET", exportPath, ScriptedAnswer::text(200, "<html>oops")); },
         "TypeError"},
        {"images not an object",
         [&] {
             peer.answerOnce("GET", exportPath, ScriptedAnswer::json(200, Json{{"images", "x"}}));
         },
         "TypeError"},
        {"no images",
         [&] {
             peer.answerOnce("GET", exportPath, ScriptedAnswer::json(200, Json{{"images", Json::object()}}));
         },
         "Error: imageUrl == null"},
        {"null image",
         [&] {
             peer.answerOnce("GET", exportPath,
                             ScriptedAnswer::json(200, Json{{"images", {{"1:2", nullptr}}}}));
         },
         "Error: imageUrl == null"},
        {"image under the dashed id",
         [&] {
             peer.answerOnce(
                 "GET", exportPath,
                 ScriptedAnswer::json(200, Json{{"images", {{"1-2", picturePath.toStdString()}}}}));
         },
         "Error: imageUrl == null"},
        {"image address not on the web",
         [&] {
             peer.answerOnce("GET", exportPath,
                             ScriptedAnswer::json(200, Json{{"images", {{"1:2", "file:///etc/passwd"}}}}));
         },
         "Error: imageUrl is not a web address"},
        {"download status",
         [&] { peer.answerOnce("GET", "/img/pic.png", ScriptedAnswer::text(404, "gone")); }, "HttpError"},
        {"download other success status",
         [&] { peer.answerOnce("GET", "/img/pic.png", ScriptedAnswer::text(203, "denied")); },
         "Error: denied"},
        {"no service",
         [&] { figma()->setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpPeer::closedPort())); },
         "HttpError"},
        {"no token", [&] { figma()->init(QString()); },
         "figmaToken is Empty. Please call ToolsFigma.init with figmaToken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored on every pass because the last two cases change the base URL and the token.
        figma()->setBaseUrl(peer.baseUrl());
        figma()->init(kToken);
        c.arrange();
        // Cleared after arrange, so the only lines counted are the ones logged by this load.
        capture->lines.clear();
        events = 0;
        EXPECT_FALSE(load(url).has_value());
        EXPECT_FALSE(figma()->isLoading());
        EXPECT_FALSE(figma()->image().has_value());
        ASSERT_TRUE(figma()->error().has_value());
        EXPECT_TRUE(figma()->error()->startsWith(c.expected)) << figma()->error()->toStdString();
        // Exactly one line logs the failure, and it carries the same text the tool keeps as its
        // error.
        EXPECT_EQ(capture->lines.filter("[ToolsFigma.setFigmaUrl] Error | " + *figma()->error()).size(), 1)
            << capture->lines.join('\n').toStdString();
        // Two updates per failed load: one when loading starts and one when it ends in the error.
        EXPECT_EQ(events, 2);
        expectNoTokenAnywhere();
    }
}

TEST_F(ToolsFigmaTest, TheLastAddressHandedInWins) {
    const QByteArray older = pngOf(10, 10, Qt::red);
    const QByteArray newer = pngOf(20, 20, Qt::green);
    // Queues an export answer, delayed by the given time, that points at a per-key download, and
    // then queues that download's picture.
    const auto answerWith = [&](const QString& key, const QByteArray& bytes,
                                std::chrono::milliseconds delay) {
        const QString download = "/img/" + key + ".png";
        peer.answerOnce(
            "GET", "/v1/images/" + key,
            ScriptedAnswer::json(200, Json{{"images", {{"1:2", (peer.baseUrl() + download).toStdString()}}}})
                .after(delay));
        peer.answerOnce("GET", download, ScriptedAnswer::text(200, bytes, "image/png"));
    };

    // Typed on: the slow fetch of the earlier address ends last and is dropped.
    answerWith("A1", older, std::chrono::milliseconds(400));
    answerWith("A12", newer, std::chrono::milliseconds(0));
    // Not awaited yet, so the second call is made while this fetch is still waiting for its
    // delayed export answer.
    auto first = figma()->setFigmaUrl("https://www.figma.com/design/A1/x?node-id=1-2");
    EXPECT_TRUE(figma()->isLoading());
    EXPECT_EQ(awaitTask(figma()->setFigmaUrl("https://www.figma.com/design/A12/x?node-id=1-2")), newer);
    // The superseded call also resolves to the newer picture, and the tool keeps the address
    // handed in last.
    EXPECT_EQ(awaitTask(std::move(first)), newer);
    EXPECT_EQ(figma()->image(), newer);
    EXPECT_EQ(figma()->getFigmaUrl(), "https://www.figma.com/design/A12/x?node-id=1-2");

    // The same address handed in again: its older fetch must not end the newer one's loading.
    const QString same = "https://www.figma.com/design/B1/x?node-id=1-2";
    // Two answers for the same key are used in order: the first fetch gets the 400 ms answer with
    // the older picture, the second the 800 ms answer with the newer one.
    answerWith("B1", older, std::chrono::milliseconds(400));
    answerWith("B1", newer, std::chrono::milliseconds(800));
    auto slowFirst = figma()->setFigmaUrl(same);
    // The peer answers in arrival order: the first call's request must be there first.
    ASSERT_TRUE(spinUntil([&] { return exports().size() == 3; }));
    auto second = figma()->setFigmaUrl(same);
    // At about 400 ms the first fetch ends while the second still waits. Loading must stay on, and
    // the older picture must not be shown.
    awaitTask(std::move(slowFirst));
    EXPECT_TRUE(figma()->isLoading());
    EXPECT_FALSE(figma()->image().has_value());
    EXPECT_EQ(awaitTask(std::move(second)), newer);
    EXPECT_FALSE(figma()->isLoading());
}

TEST_F(ToolsFigmaTest, SettingsArePersistedAndEveryChangeIsAnnounced) {
    EXPECT_FALSE(figma()->isFigmaEnabled());
    EXPECT_EQ(figma()->getFigmaUrl(), "");

    WidgetDebugFigmaModel block;
    EXPECT_EQ(block.url(), "");
    EXPECT_FALSE(block.isEnabled());
    // Enabling posts one update and writes the flag to storage at once.
    block.setEnabled(true);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(block.isEnabled());
    EXPECT_TRUE(di.get<ToolsStorage>()->getBool(ToolsFigma::figmaEnabledKey));

    block.setUrl("https://www.figma.com/design/KEY9/x?node-id=1-2");
    EXPECT_EQ(events, 2);  // loading
    EXPECT_TRUE(figma()->isLoading());
    EXPECT_EQ(di.get<ToolsStorage>()->getString(ToolsFigma::figmaUrlKey),
              "https://www.figma.com/design/KEY9/x?node-id=1-2");
    ASSERT_TRUE(spinUntil([&] { return !figma()->isLoading(); }));
    // The third update comes when the fetch ends with the fallback's picture.
    EXPECT_EQ(events, 3);
    EXPECT_EQ(figma()->image(), picture);

    // A new block and a new tool after a restart read the stored values; the picture is gone.
    di.unregister<ToolsFigma>();
    di.registerLazySingleton<ToolsFigma>([] { return std::make_shared<ToolsFigma>(); });
    WidgetDebugFigmaModel reopened;
    EXPECT_EQ(reopened.url(), "https://www.figma.com/design/KEY9/x?node-id=1-2");
    EXPECT_TRUE(reopened.isEnabled());
    EXPECT_FALSE(figma()->image().has_value());
    reopened.setEnabled(false);
    EXPECT_FALSE(figma()->isFigmaEnabled());
}

TEST_F(ToolsFigmaTest, TheOverlayFollowsTheToolAtEveryUpdate) {
    WidgetToolsFigmaModel overlay;
    EXPECT_FALSE(overlay.isEnabled());
    figma()->setFigmaEnabled(true);
    EXPECT_FALSE(overlay.isEnabled());  // only an update rebuilds it
    // The overlay reads the tool's state only when an update reaches it.
    di.get<ToolsEventBus>()->post(EventFigmaUpdate{});
    EXPECT_TRUE(overlay.isEnabled());
    EXPECT_TRUE(overlay.showsError());
    // Before any load, the overlay reports an error whose text is "null" and keeps its controls
    // hidden.
    EXPECT_EQ(overlay.errorText(), "null");
    EXPECT_EQ(overlay.controlsOpacity(), 0);

    auto fetch = figma()->setFigmaUrl("https://www.figma.com/design/KEY9/x?node-id=1-2");
    EXPECT_TRUE(overlay.isLoading());
    EXPECT_FALSE(overlay.showsError());
    EXPECT_EQ(overlay.controlsOpacity(), 0);
    awaitTask(std::move(fetch));
    EXPECT_FALSE(overlay.isLoading());
    EXPECT_TRUE(overlay.hasPicture());
    EXPECT_FALSE(overlay.showsError());
    EXPECT_EQ(overlay.controlsOpacity(), 1);
    // 430 × 93 / 43 = 930, the height the 43 by 93 picture takes at that width.
    EXPECT_DOUBLE_EQ(overlay.pictureHeight(), 930);  // 430 wide, as the picture's proportions

    // An address without a node id fails extraction, so the overlay drops the earlier picture and
    // shows that error.
    awaitTask(figma()->setFigmaUrl("https://www.figma.com/design/KEY9"));
    EXPECT_FALSE(overlay.hasPicture());
    EXPECT_TRUE(overlay.showsError());
    EXPECT_EQ(overlay.errorText(), "Error: not extracted");
}
