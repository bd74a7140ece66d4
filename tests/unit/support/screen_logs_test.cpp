/*
 * Tests the log viewer page ScreenLogsState and the free functions behind it. mapLogs cuts raw
 * lines into Items: it joins lines without a time stamp to the record above, and it cuts request
 * lines written by CompactLogInterceptor into address, code, headers and body. A page takes memory
 * records when created and the log file after its first frame, then filters them by chip and
 * search text and builds coloured, escaped HTML for each row. Each fixture test starts from a
 * fresh locator with memory-only logging, a toast service and a virtual clock.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "await.h"
#include "platform/clipboard.h"
#include "platform/save_file_dialog.h"
#include "support/app/di.h"
#include "support/debug/debug_payload.h"
#include "support/debug/logs/screen_logs_state.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/tools/tools_toast.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

QStringList toastTexts() {
    QStringList texts;
    auto toasts = di.get<ToolsToast>();
    // Collects every toast shown so far, for checking what copy and export report.
    for (int i = 0; i < toasts->count(); ++i) texts << toasts->textAt(i);
    return texts;
}

class ScreenLogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        di.registerLazySingleton<ToolsToast>([] { return std::make_shared<ToolsToast>(); });
        registerLogger(false);
    }
    void TearDown() override {
        LimitedFileOutput::waitForWrites();
        di.reset();
    }

    // A fresh page as the viewer opens it: memory at creation, the rest after the first frame.
    std::unique_ptr<ScreenLogsState> open(const QStringList& filters = {"Request", "ToolsStorage", ""}) {
        // The default chips are "Request", "ToolsStorage" and an empty chip, whose taps the filter
        // tests below count on by index.
        auto state = std::make_unique<ScreenLogsState>();
        state->setFilters(filters);
        state->componentComplete();
        state->onFirstFrame();
        // The file part loads asynchronously, so the page is spun until it reports loaded, and the
        // test fails if it never does.
        EXPECT_TRUE(spinUntil([&] { return state->isLoaded(); }));
        return state;
    }

    static QStringList shownTexts(const ScreenLogsState& state) {
        QStringList texts;
        // Only rows left after the filters and search are listed.
        for (const Item* item : state.displayLogs()) texts << item->displayText;
        return texts;
    }

    VirtualClock clock;
};

// ---- cutting lines into records

struct RecordCase {
    const char* line;
    const char* dateText;
    const char* displayText;
    const char* level;
    QColor color;
};

class RecordTable : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordTable, TimeStampLevelAndText) {
    const auto& c = GetParam();
    // false marks the records as current session.
    const auto items = mapLogs({QString::fromUtf8(c.line)}, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rawText, QString::fromUtf8(c.line));
    EXPECT_EQ(items[0].dateText, c.dateText);
    EXPECT_EQ(items[0].displayText, QString::fromUtf8(c.displayText));
    EXPECT_EQ(items[0].logLevel, c.level);
    EXPECT_EQ(items[0].color(), c.color);
    EXPECT_EQ(items[0].kind, Item::Kind::text);
}

const QColor kRed(0xff, 0x45, 0x45);
const QColor kYellow(0xff, 0xd6, 0x0a);
const QColor kWhite(Qt::white);

// The shown time is the HH:MM:SS part, whatever the fraction length. W picks yellow, E picks red,
// and other letters give white. A bracketed mark that is not one letter stays in the text and the
// record counts as an error, as does a line with no time stamp, whose date is empty.
INSTANTIATE_TEST_SUITE_P(Lines, RecordTable,
                         ::testing::Values(RecordCase{"2026-12-16 01:02:03.456 [W] [A.b] slow", "01:02:03",
                                                      "[A.b] slow", "W", kYellow},
                                           RecordCase{"2026-12-16 23:59:58.456789 [E] [A.b] broke  ERROR: x",
                                                      "23:59:58", "[A.b] broke  ERROR: x", "E", kRed},
                                           RecordCase{"2026-12-16 10:00:00.001 [I] ToolsStorage put",
                                                      "10:00:00", "ToolsStorage put", "I", kWhite},
                                           RecordCase{"2026-12-16 10:00:00 [D] no fraction", "10:00:00",
                                                      "no fraction", "D", kWhite},
                                           // No one-letter mark: counted as an error.
                                           RecordCase{"2026-12-16 10:00:00.123 [FATAL] gone", "10:00:00",
                                                      "[FATAL] gone", "E", kRed},
                                           RecordCase{"plain text", "", "plain text", "E", kRed}));

TEST(MapLogs, ContinuationLinesStayUnderTheirRecordInWrittenOrder) {
    // Lines before the first stamped line form their own undated record, continuation lines are
    // joined with newlines in written order, and true marks every record as old session.
    const auto items = mapLogs({"orphan", "more orphan", "2026-12-16 10:00:00.100 [E] first", "  at frame 1",
                                "  at frame 2", "2026-12-16 10:00:01.100 [I] second"},
                               true);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].rawText, "orphan\nmore orphan");
    EXPECT_EQ(items[0].dateText, "");
    EXPECT_EQ(items[1].rawText, "2026-12-16 10:00:00.100 [E] first\n  at frame 1\n  at frame 2");
    EXPECT_EQ(items[1].displayText, "first\n  at frame 1\n  at frame 2");
    EXPECT_EQ(items[1].logLevel, "E");
    EXPECT_TRUE(items[2].isOldSession);
}

// ---- request lines, as the request log interceptor writes them

RequestOptions requestTo(const QString& method, const QString& path) {
    RequestOptions options;
    options.method = method;
    options.baseUrl = QStringLiteral("http://127.0.0.1:8080");
    options.path = path;
    options.headers.set("content-type", "application/json; charset=utf-8");
    // A token that looks secret lets the tests check that the logged headers mask it.
    options.headers.set("Authorization", "Bearer tok-SECRET");
    return options;
}

HttpResponse responseOf(const RequestOptions& request, int code, Json data) {
    HttpResponse response;
    response.request = request;
    response.statusCode = code;
    response.headers.set("Content-Type", "application/json");
    response.data = std::move(data);
    // bytes carries the dumped JSON of data, so the body is available both parsed and raw.
    response.bytes = QByteArray::fromStdString(response.data.dump());
    return response;
}

TEST_F(ScreenLogsTest, RequestLinesOfTheInterceptorAreCut) {
    CompactLogInterceptor interceptor;
    const auto put = requestTo("PUT", "/api/v1/terminals/t1/connect");
    auto body = put;
    // A body with nested brackets, one of them inside a text.
    body.body = HttpBody::fromJson({{"items", {1, 2}}, {"note", "a]b"}, {"password", "pw-SECRET"}});
    // awaitTask runs each interceptor call to its end, so every line is logged before the page
    // opens.
    awaitTask(interceptor.onRequest(body));
    awaitTask(interceptor.onResponse(
        responseOf(put, 200, {{"list", {{{"id", 1}}}}, {"access_token", "x-SECRET"}})));
    const auto get = requestTo("GET", "/api/v1/payload/c1");
    awaitTask(interceptor.onResponse(responseOf(get, 404, {{"error", "not found"}})));
    awaitTask(interceptor.onError(
        HttpError(HttpErrorType::badResponse, get, responseOf(get, 401, {{"error", "expired"}}), "bad")));

    auto state = open();
    std::vector<const Item*> requests;
    for (const Item& item : state->allLogs())
        if (item.kind == Item::Kind::request) requests.push_back(&item);
    // Four lines: the request sent, two responses and the error.
    ASSERT_EQ(requests.size(), 4u);
    // Newest first.
    const ItemRequest& failed401 = requests[0]->request;
    const ItemRequest& missing = requests[1]->request;
    const ItemRequest& answer = requests[2]->request;
    const ItemRequest& sent = requests[3]->request;

    EXPECT_EQ(sent.url, "=> PUT http://127.0.0.1:8080/api/v1/terminals/t1/connect");
    EXPECT_EQ(sent.code, std::nullopt);
    EXPECT_EQ(sent.headers, "{content-type: application/json; charset=utf-8, Authorization: ***}");
    // A map's text form becomes a JSON object.
    EXPECT_EQ(sent.headersJson,
              Json({{"content-type", "application/json; charset=utf-8"}, {"Authorization", "***"}}));
    EXPECT_EQ(sent.dataJson, Json({{"items", {1, 2}}, {"note", "a]b"}, {"password", "***"}}));
    EXPECT_FALSE(sent.hasError());

    EXPECT_EQ(answer.url, "<= PUT http://127.0.0.1:8080/api/v1/terminals/t1/connect");
    EXPECT_EQ(answer.code, "200");
    EXPECT_EQ(answer.headers, "Content-Type: application/json");
    // Response headers are written as plain "Name: value" text rather than a braced map, so no
    // JSON form is derived.
    EXPECT_EQ(answer.headersJson, std::nullopt);
    EXPECT_EQ(answer.dataJson, Json({{"list", {{{"id", 1}}}}, {"access_token", "***"}}));
    EXPECT_FALSE(answer.hasError());

    EXPECT_EQ(missing.code, "404");
    // A 404 counts as an error even though onResponse logged it.
    EXPECT_TRUE(missing.hasError());

    EXPECT_EQ(failed401.url, "<= GET http://127.0.0.1:8080/api/v1/payload/c1");
    EXPECT_EQ(failed401.code, "401");
    // The error line carries the request's headers, not the response's.
    EXPECT_EQ(failed401.headers, "{content-type: application/json; charset=utf-8, Authorization: ***}");
    EXPECT_EQ(failed401.data, "{error: expired}");
    EXPECT_EQ(failed401.dataJson, Json({{"error", "expired"}}));
    EXPECT_TRUE(failed401.hasError());

    // The viewer shows nothing that the log masked.
    for (const Item& item : state->allLogs()) EXPECT_FALSE(item.rawText.contains("SECRET"));
}

// The page logs an error whose message ends in "ScreenLogs" when it cannot cut a request line, so
// this checks the buffer for one.
bool cutErrorLogged() {
    bool logged = false;
    for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash())
        logged |= entry.entry.level == LogLevel::error && entry.entry.message.endsWith("ScreenLogs");
    return logged;
}

// Failed responses as the interceptor writes them: every one is read as failed, whatever its body.
struct FailedCase {
    int code;
    Json body;
    const char* data;  // the body as the error line writes it
};

void PrintTo(const FailedCase& c, std::ostream* out) {
    *out << c.code << " " << c.data;
}

// Joins the fixture with a parameter, so every case gets a fresh locator and clock.
class FailedRequestTable : public ScreenLogsTest, public ::testing::WithParamInterface<FailedCase> {};

TEST_P(FailedRequestTable, CodeHeadersAndBodyAreCutAndTheAddressIsRed) {
    const auto& c = GetParam();
    CompactLogInterceptor interceptor;
    const auto get = requestTo("GET", "/api/v1/payload/c1");
    awaitTask(interceptor.onError(
        HttpError(HttpErrorType::badResponse, get, responseOf(get, c.code, c.body), "bad")));
    auto state = open();
    ASSERT_EQ(state->rowCount(), 1);
    const ItemRequest& failed = state->displayLogs()[0]->request;
    EXPECT_EQ(failed.url, "<= GET http://127.0.0.1:8080/api/v1/payload/c1");
    EXPECT_EQ(failed.code, QString::number(c.code));
    EXPECT_EQ(failed.headers, "{content-type: application/json; charset=utf-8, Authorization: ***}");
    EXPECT_EQ(failed.data, QString::fromUtf8(c.data));
    EXPECT_TRUE(failed.hasError());
    // The address colour is read through BodyColorRole, and every failed response shows red.
    EXPECT_EQ(state->data(state->index(0), ScreenLogsState::BodyColorRole).value<QColor>(), kRed);
    // No cut error means every body shape below was cut cleanly.
    EXPECT_FALSE(cutErrorLogged());
}

// The cases cover nested maps and lists, a plain-text body with bracket pairs, and a top-level
// array that is written compactly.
INSTANTIATE_TEST_SUITE_P(
    Bodies, FailedRequestTable,
    ::testing::Values(FailedCase{401, {{"error", "expired"}}, "{error: expired}"},
                      FailedCase{500, {{"ids", {1, 2}}, {"error", "x"}}, "{ids: [1, 2], error: x}"},
                      FailedCase{422,
                                 {{"errors", {{{"field", "code"}, {"msg", "bad"}}}}},
                                 "{errors: [{field: code, msg: bad}]}"},
                      FailedCase{400, {{"detail", {{"codes", {"a", "b"}}}}}, "{detail: {codes: [a, b]}}"},
                      FailedCase{503, "see [docs] and [status]", "see [docs] and [status]"},
                      FailedCase{404, Json::array({1, 2}), "[1,2]"}));

TEST_F(ScreenLogsTest, ARequestLineThatCannotBeCutIsLoggedAndKeepsItsAddress) {
    // The line has no data[...] part, so cutting fails: the record stays a request with its
    // address but no code and empty data.
    const auto items = mapLogs(
        {"2026-12-16 10:00:00.100 [E] Request <= [GET http://h/a] ERROR 500 headers[{}] no data here"},
        false);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, Item::Kind::request);
    EXPECT_EQ(items[0].request.url, "<= GET http://h/a");
    EXPECT_EQ(items[0].request.code, std::nullopt);
    EXPECT_EQ(items[0].request.data, "");
    EXPECT_TRUE(cutErrorLogged());
}

TEST_F(ScreenLogsTest, ExpandedRequestPartsAndAddressColour) {
    CompactLogInterceptor interceptor;
    const auto get = requestTo("GET", "/api/v1/payload/c1");
    awaitTask(interceptor.onResponse(responseOf(get, 404, {{"error", "not found"}})));
    awaitTask(interceptor.onResponse(responseOf(get, 200, {{"ok", true}})));
    auto state = open();
    ASSERT_EQ(state->rowCount(), 2);
    // Newest first: row 0 is the 200 response, in blue, and row 1 is the 404, in red.
    EXPECT_EQ(state->data(state->index(0), ScreenLogsState::BodyColorRole).value<QColor>(),
              QColor(0x4f, 0xa3, 0xff));
    EXPECT_EQ(state->data(state->index(1), ScreenLogsState::BodyColorRole).value<QColor>(), kRed);
    // The "<" of the direction arrow is HTML-escaped in the row text.
    EXPECT_EQ(state->data(state->index(1), ScreenLogsState::BodyTextRole).toString(),
              "&lt;= GET http://127.0.0.1:8080/api/v1/payload/c1");

    // The payload only exists once a tap expands the row.
    EXPECT_FALSE(state->data(state->index(1), ScreenLogsState::PayloadRole).isValid());
    state->onItemTap(1);
    const auto payload = state->data(state->index(1), ScreenLogsState::PayloadRole).value<DebugPayload>();
    EXPECT_EQ(payload.owner(), "");
    // Each section, code first, is set off by "\n:\n" and there is no owner.
    EXPECT_EQ(payload.toFilteredText(""),
              "\n:\nCode: 404\n:\nHeaders: Content-Type: application/json\n:\nerror: not found");
}

TEST(RequestPayload, HeadersAndBodyAsStructuredValues) {
    const auto items =
        mapLogs({"2026-12-16 10:00:00.100 [I] Request => [POST http://h/a] headers[{a: 1, b: two}] "
                 "data[{\"list\":[1,2]}]"},
                false);
    ASSERT_EQ(items.size(), 1u);
    const DebugPayload payload = items[0].request.debugPayload();
    ASSERT_EQ(payload.getItems().size(), 2u);
    EXPECT_EQ(payload.getItems()[0].name, "Headers");
    // A map text of headers becomes keyed values.
    EXPECT_EQ(payload.getItems()[0].values.size(), 2u);
    EXPECT_EQ(payload.getItems()[1].name, "Body");
    // Filtering by "two" keeps only the header value that contains it.
    EXPECT_EQ(payload.toFilteredText("two"), "\n:\nb: two");
}

TEST(TryParseJson, JsonMapTextAndText) {
    EXPECT_EQ(tryParseJson(std::nullopt), std::nullopt);
    EXPECT_EQ(tryParseJson(QString("{\"a\":1}")), Json({{"a", 1}}));
    // Map text values become strings, so 1 is read as "1".
    EXPECT_EQ(tryParseJson(QString("{a: 1, b: x}")), Json({{"a", "1"}, {"b", "x"}}));
    // A U+2028 line separator inside the text still reads as the array [1,2].
    EXPECT_EQ(tryParseJson(QString("[1,\u20282]")), Json({1, 2}));
    EXPECT_EQ(tryParseJson(QString("not json")), std::nullopt);
}

TEST(GetInfo, StopsWhenNoCompletePairRemains) {
    // Pairs found in any order are written back in one order, address, code, headers, data, with
    // the spaces between them dropped and nested brackets kept.
    EXPECT_EQ(recognizeString("headers[{a: b}] [GET http://x/y] code[401] data[{e: f}]"),
              "[GET http://x/y]code[401]headers[{a: b}]data[{e: f}]");
    EXPECT_EQ(recognizeString("headers[{}] code[500] data[{ids: [1, 2], e: x}]"),
              "code[500]headers[{}]data[{ids: [1, 2], e: x}]");
    // getInfo throws when the text left holds no complete pair or a pair is never closed.
    EXPECT_THROW(getInfo("left over"), std::runtime_error);
    EXPECT_THROW(getInfo("code[1] data[no end"), std::runtime_error);
}

// ---- gathering, filters and search

TEST_F(ScreenLogsTest, OpensOnRequestRecordsNewestFirstAndEndsWithOneTitle) {
    // The "Request" tag makes this a request line the page can cut.
    TaggedLogger::info("Request", "=> [GET http://h/a] headers[{}] data[null]");
    TaggedLogger::info("ToolsStorage", "put key");
    logI("request-ish text");
    auto state = open();

    const auto& all = state->allLogs();
    // Three records newest first, then the end title.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(all[0].displayText.endsWith("request-ish text"));
    EXPECT_EQ(all[2].kind, Item::Kind::request);
    EXPECT_EQ(all[3].kind, Item::Kind::title);
    EXPECT_EQ(all[3].displayText, "Logs End\nLines count[3]\nMax Cash Size[1000]");
    // Only the first chip is included on open, and its filter is lowercased.
    EXPECT_EQ(state->currentFilters(), QStringList{"request"});
    // Records containing "request" in any case; the title is hidden too.
    EXPECT_EQ(state->rowCount(), 2);
    // An included chip is filled green.
    EXPECT_EQ(state->chips()[0].toMap()["fill"].value<QColor>(), QColor(0x2e, 0x9e, 0x4f));

    state->onFilterTap(0);  // "Request" off
    EXPECT_EQ(state->rowCount(), 4);
    EXPECT_EQ(state->chips()[0].toMap()["fill"].value<QColor>(), QColor(Qt::transparent));
}

TEST_F(ScreenLogsTest, ChipsIncludeExcludeAndTheEmptyChip) {
    TaggedLogger::info("ToolsStorage", "put key");
    logI("other");
    auto state = open();
    state->onFilterTap(0);  // default "request" off
    // Three rows: two records and the end title.
    ASSERT_EQ(state->rowCount(), 3);

    // The empty chip matches every text, so including it filters nothing out.
    state->onFilterTap(2);  // empty chip included: nothing filtered out
    EXPECT_EQ(state->rowCount(), 3);
    state->onFilterTap(2);
    // Excluding the empty chip hides every row.
    state->onFilterLongTap(2);  // excluded: everything is
    EXPECT_EQ(state->rowCount(), 0);
    EXPECT_EQ(state->disabledFilters(), QStringList{""});
    state->onFilterLongTap(2);  // a long press on an excluded chip turns it off
    EXPECT_TRUE(state->disabledFilters().isEmpty());

    state->onFilterLongTap(1);  // exclude "toolsstorage"
    EXPECT_EQ(state->rowCount(), 2);
    state->onFilterTap(1);  // a tap on an excluded chip turns it off, it does not include
    EXPECT_EQ(state->rowCount(), 3);
    state->onFilterTap(1);
    // With "toolsstorage" included, only its record is left and the title is hidden.
    EXPECT_EQ(shownTexts(*state), QStringList{"ToolsStorage put key"});
}

TEST_F(ScreenLogsTest, SearchKeepsMatchesAndHighlightsEscapedText) {
    logI("<b>Tag</b> & tags");
    logI("nothing here");
    auto state = open({"Request"});
    state->onFilterTap(0);
    state->onSearchTextChanged("TAG");
    // The search text is kept in lowercase and matched regardless of case.
    EXPECT_EQ(state->searchText(), "tag");
    ASSERT_EQ(state->rowCount(), 1);
    const QString body = state->data(state->index(0), ScreenLogsState::BodyTextRole).toString();
    const QString mark = "<b><span style=\"background-color:#e53935\">";
    EXPECT_TRUE(
        body.endsWith("&lt;b&gt;" + mark + "Tag</span></b>&lt;/b&gt; &amp; " + mark + "tag</span></b>s"))
        << body.toStdString();

    state->onSearchTextChanged("");
    // Clearing the search brings back both records and the title, with no marks.
    EXPECT_EQ(state->rowCount(), 3);
    EXPECT_FALSE(state->data(state->index(0), ScreenLogsState::BodyTextRole).toString().contains("<b>"));
}

TEST(Highlight, LongAndMultiLineTexts) {
    // An empty search only escapes the text, turning newlines into <br>.
    EXPECT_EQ(highlightSearchText("a\nb<c", ""), "a<br>b&lt;c");
    // Adjacent matches get separate marks.
    EXPECT_EQ(highlightSearchText("xx", "x"),
              "<b><span style=\"background-color:#e53935\">x</span></b>"
              "<b><span style=\"background-color:#e53935\">x</span></b>");
}

TEST_F(ScreenLogsTest, CollapsedRowsShowTwoHundredCharactersAndCopyTakesTheRawText) {
    logI(QString(3000, 'y'));
    auto state = open({"Request"});
    state->onFilterTap(0);
    // A collapsed row shows 200 characters, an expanded one 2000 of the 3000, while the copy takes
    // the full raw text.
    EXPECT_EQ(state->data(state->index(0), ScreenLogsState::BodyTextRole).toString().size(), 200);
    state->onItemTap(0);
    EXPECT_EQ(state->data(state->index(0), ScreenLogsState::BodyTextRole).toString().size(), 2000);
    state->onItemCopyTap(0);
    EXPECT_EQ(Clipboard::text(), state->allLogs()[0].rawText);
    EXPECT_EQ(toastTexts(), QStringList{"Скопировано"});
}

// ---- log file

TEST_F(ScreenLogsTest, FileRecordsFollowUnderTheirTitle) {
    QFile::remove(LimitedFileOutput::defaultPath());
    // With the file output on, these lines go both to memory and to the file.
    registerLogger(true);
    logI("old one");
    logE("old two\n  continued");
    LimitedFileOutput::waitForWrites();
    // A new logger in memory only; the file output is still registered.
    di.unregister<LimitedConsoleOutput>();
    auto fresh = std::make_shared<LimitedConsoleOutput>();
    di.registerSingleton<LimitedConsoleOutput>(fresh);

    auto state = open();
    const auto& all = state->allLogs();
    ASSERT_EQ(all.size(), 4u);
    // The file title counts three rows, because the continuation was written as its own row, and
    // shows 500, the file's row limit.
    EXPECT_EQ(all[0].displayText, "Old session logs\nLines count[3]\nMax Cash Size[500]");
    EXPECT_TRUE(all[1].isOldSession);
    // The file's continuation row is joined back under its error record.
    EXPECT_TRUE(all[1].displayText.endsWith("old two\n  continued")) << all[1].displayText.toStdString();
    EXPECT_EQ(all[1].logLevel, "E");
    EXPECT_TRUE(all[2].displayText.endsWith("old one"));
    EXPECT_EQ(all[3].displayText, "Logs End\nLines count[3]\nMax Cash Size[1000]");
    state->onFilterTap(0);
    // Old-session rows are drawn at 0.6 alpha.
    EXPECT_NEAR(state->data(state->index(1), ScreenLogsState::BodyColorRole).value<QColor>().alphaF(), 0.6,
                0.01);
}

// A log file that exists but cannot be read back.
class UnreadableSource : public FileSource {
public:
    using FileSource::FileSource;
    // Every read fails, while the file itself exists.
    std::optional<QStringList> readLines() override { return std::nullopt; }
};

TEST_F(ScreenLogsTest, AnUnreadableFileIsLoggedAndLeftOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("app_logs.txt");
    di.registerLazySingleton<LimitedFileOutput>([path] {
        return std::make_shared<LimitedFileOutput>(5000, 500, 0.2, path, [](const QString& file) {
            return std::make_shared<UnreadableSource>(file);
        });
    });
    // One write makes the output open its file, so the page has a source to read.
    di.get<LimitedFileOutput>()->output(OutputEntry{{"line"}, LogEntry{}});
    LimitedFileOutput::waitForWrites();
    ASSERT_NE(di.get<LimitedFileOutput>()->fileSource(), nullptr);
    logI("in memory");

    auto state = open();
    const auto& all = state->allLogs();
    ASSERT_EQ(all.size(), 2u);
    // Only the memory record and the end title remain, and the file's rows are left out.
    EXPECT_EQ(all[1].displayText, "Logs End\nLines count[1]\nMax Cash Size[1000]");
    const auto cash = di.get<LimitedConsoleOutput>()->getCash();
    // The failed read is logged as an error whose message ends in "ScreenLogs".
    EXPECT_EQ(cash.back().entry.level, LogLevel::error);
    EXPECT_TRUE(cash.back().entry.message.endsWith("ScreenLogs"));
}

TEST_F(ScreenLogsTest, AClosedPageIsNotTouchedByTheFileRead) {
    registerLogger(true);
    logI("line");
    LimitedFileOutput::waitForWrites();
    auto state = std::make_unique<ScreenLogsState>();
    state->componentComplete();
    state->onFirstFrame();
    // The page is destroyed before the file read it started has been delivered.
    state.reset();
    // The read ends on the writer thread and comes back to the loop with nobody to rebuild.
    LimitedFileOutput::waitForWrites();
    // Two passes deliver the queued result, and the test passes if nothing touches the destroyed
    // page.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// ---- export

class AnsweringSaveDialog : public SaveFileDialog {
public:
    void getSavePath(const QString& title, const QString& proposedName, Done done) override {
        // Records the question and answers at once, and an unset path stands for a cancelled
        // dialog.
        asked = {title, proposedName};
        done(path);
    }
    std::optional<QString> path;
    QStringList asked;
};

TEST_F(ScreenLogsTest, ExportWritesEveryRecordEvenWhenNoneIsShown) {
    logI("one");
    logE("two\nthree");
    // A fixed wall time makes the proposed file name predictable.
    clock.setWallTime(Clock::WallTime(std::chrono::milliseconds(1765000000123)));
    auto state = open();
    // A long tap on the empty chip excludes every row.
    state->onFilterLongTap(2);  // everything filtered out
    ASSERT_EQ(state->rowCount(), 0);

    QTemporaryDir dir;
    AnsweringSaveDialog dialog;
    dialog.path = dir.filePath("out.txt");
    SaveFileDialog::setInstance(&dialog);
    state->onShareTap();
    SaveFileDialog::setInstance(nullptr);

    EXPECT_EQ(dialog.asked, (QStringList{"Please select an output file:", "logs-1765000000123.txt"}));
    QFile file(*dialog.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(file.readAll());
    const auto& records = state->allLogs();
    // The expected text is the two records' raw texts, each followed by a newline, then one more
    // newline.
    EXPECT_EQ(all, records[0].rawText + "\n" + records[1].rawText + "\n\n");
    EXPECT_TRUE(all.contains("two\nthree\n"));
    EXPECT_EQ(toastTexts(), QStringList{"Saved"});
}

TEST_F(ScreenLogsTest, AFailedOrCancelledExportNeverSaysSaved) {
    auto state = open();
    AnsweringSaveDialog dialog;
    SaveFileDialog::setInstance(&dialog);
    // With no path set the dialog is cancelled, and no toast appears.
    state->onShareTap();  // cancelled
    EXPECT_TRUE(toastTexts().isEmpty());

    // The folders do not exist, so the write fails and the toast reports it.
    dialog.path = QStringLiteral("/nonexistent-folder/deeper/out.txt");
    state->onShareTap();
    SaveFileDialog::setInstance(nullptr);
    const auto texts = toastTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Not saved: "));
}

}  // namespace
