/*
 * Runs the logs screen in a real root frame at three window sizes, checking its row counts and
 * saving a screenshot of each state. SetUp registers the logger, then writes a fixed set of
 * records through the compact REST interceptor and the loggers before showing the window. openLogs
 * pushes the screen with its filters, keeps the push's result in pushed and returns the list's
 * model. The test then drives that model through the chip, row taps, the search field and the back
 * button, each found by object name.
 */
#include "await.h"
#include "support/debug/logs/screen_logs_state.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "ui/ui_fixture.h"

namespace {

class ScreenLogsView : public RootFrameTest {
protected:
    void SetUp() override {
        RootFrameTest::SetUp();
        registerLogger(false);
        writeSampleLog();
        window()->showNormal();
    }

    // The records mix a request, a 404 and a 200 response, a tagged storage line, text with
    // markup, a message with a three-line stack and a 600-character line. The last response reuses
    // the same request options, so two responses share one request.
    static void writeSampleLog() {
        CompactLogInterceptor interceptor;
        RequestOptions options;
        options.method = QStringLiteral("GET");
        options.baseUrl = QStringLiteral("https://api.example.test");
        options.path = QStringLiteral("/api/v1/payload/123456");
        options.headers.set("Authorization", "Bearer secret");
        awaitTask(interceptor.onRequest(options));
        HttpResponse response;
        response.request = options;
        response.statusCode = 404;
        response.data = Json{{"error", "not found"}, {"key", "payload.missing"}};
        awaitTask(interceptor.onResponse(response));
        TaggedLogger::info("ToolsStorage", "put ServiceTerminals.keyLocalTerminalId");
        logW("slow frame <b>not bold</b>");
        logE("broken state\n  at frame one\n  at frame two", QStringLiteral("boom"));
        logI(QString("long line ").repeated(60));
        response.statusCode = 200;
        response.data = Json{{"restaurant", "Кафе"}, {"items", {1, 2, 3}}};
        awaitTask(interceptor.onResponse(response));
    }

    // The push's future is kept in pushed, so the back button's answer can be checked at the end.
    // This returns null when the list is missing or its model is not a ScreenLogsState, which is
    // why callers assert on it.
    ScreenLogsState* openLogs() {
        pushed = capture(AppUi::navigatorKey()->push(
            {QUrl(QStringLiteral("qrc:/Lumeno/Support/ScreenLogs.qml")),
             {},
             {{QStringLiteral("filters"), QStringList{"Request", "ToolsStorage", ""}}}}));
        settle();
        auto* list = find("logsList");
        return list ? qobject_cast<ScreenLogsState*>(list->property("model").value<QObject*>()) : nullptr;
    }

    // An ASSERT inside a void helper only leaves this helper; processEvents lets the click be
    // handled before the caller's next check.
    void click(const char* objectName) {
        QQuickItem* item = find(objectName);
        ASSERT_NE(item, nullptr) << objectName;
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
        processEvents();
    }

    std::shared_ptr<std::optional<RouteResult>> pushed;
};

}  // namespace

TEST_F(ScreenLogsView, RecordsChipsSearchAndExpandedRequestAtEachSize) {
    const std::pair<int, int> sizes[] = {{1024, 768}, {1920, 1080}, {1280, 1024}};
    for (const auto& [width, height] : sizes) {
        resizeTo(width, height);
        // Every size opens a new screen; the previous one was closed by the back button at the end
        // of the last pass.
        ScreenLogsState* logs = openLogs();
        ASSERT_NE(logs, nullptr);
        ASSERT_TRUE(spinUntil([&] { return logs->isLoaded(); }));
        settle(100);
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        // Only records that mention "request" at first.
        EXPECT_EQ(logs->rowCount(), 3);
        saveScreenshot("screen_logs_requests_" + size + ".png");

        click("logsChip0");
        // The first chip drops the filter, so every record becomes a row.
        EXPECT_EQ(logs->rowCount(), static_cast<int>(logs->allLogs().size()));
        // Rows are expanded through the model directly, not by clicks, before the expanded
        // screenshot.
        logs->onItemTap(0);
        logs->onItemTap(5);
        settle(100);
        saveScreenshot("screen_logs_all_expanded_" + size + ".png");

        click("logsSearch");
        typeText("frame");
        EXPECT_EQ(logs->searchText(), "frame");
        // Two records contain "frame": the warning "slow frame …" and the error whose stack lines
        // read "at frame …".
        EXPECT_EQ(logs->rowCount(), 2);
        settle(100);
        saveScreenshot("screen_logs_search_" + size + ".png");

        click("logsBack");
        settle();
        // The back button closes the route and so answers the push made in openLogs.
        EXPECT_TRUE(pushed->has_value());
    }
}
