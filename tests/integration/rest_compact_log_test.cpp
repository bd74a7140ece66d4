/*
 * Tests the compact request log that HttpClientBuilder adds to its clients. Each request writes a
 * request line and then a response or error line into RecordingRestLog, with bearer tokens,
 * cookies and secret JSON or form fields shown as ***. Log type 1 writes nothing, type 2 writes
 * the compact lines and type 3 writes detailed lines prefixed by ControllerApiBase. The slow-down
 * check holds matching requests on the virtual clock and is set through two static fields of
 * CompactLogInterceptor, which TearDown resets after each test.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "await.h"
#include "peers/fake_http_peer.h"
#include "rest_recording_fakes.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/libs/rest/http_client_builder.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {

// The bearer hook the REST clients use: a token unless the request asks for none.
void bearer(RequestOptions& options) {
    // A request whose extra values hold not_auth goes out without Authorization, as the form test
    // checks.
    if (options.extra.contains("not_auth")) return;
    options.headers.set("Authorization", "Bearer tok-SECRET");
}

// Every test starts with a type 2 client on a started peer; the secret list in expectNoSecret
// matches the values the tests put into headers, bodies and answers.
class RestCompactLog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.start());
        client = build(2);
    }
    void TearDown() override {
        // The slow-down settings are static, so without this reset they would slow requests in
        // later tests.
        CompactLogInterceptor::slowRequestUrlPart.clear();
        CompactLogInterceptor::slowRequestDelayMs = 0;
    }

    std::shared_ptr<HttpClient> build(int logType) {
        BaseOptions options;
        options.baseUrl = peer.baseUrl();
        return HttpClientBuilder::instanceClient(nullptr, bearer, logType, options);
    }

    QString url(const QString& path) const { return peer.baseUrl() + path; }

    void expectNoSecret() const {
        // All lines are joined so that one search covers request lines and response lines alike.
        const QString all = log.lines.join('\n');
        for (const char* secret :
             {"tok-SECRET", "pw-SECRET", "access-SECRET", "refresh-SECRET", "sid-SECRET"}) {
            EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret << " in\n" << all.toStdString();
        }
    }

    FakeHttpPeer peer;
    RecordingRestLog log;
    std::shared_ptr<HttpClient> client;
};

}  // namespace

TEST_F(RestCompactLog, RequestAndResponseLinesMaskSecretsAtAnyDepth) {
    // Secrets sit at the top level and inside an object in an array, so masking is checked at
    // every depth.
    const Json answer = {{"access_token", "access-SECRET"},
                         {"refresh_token", "refresh-SECRET"},
                         {"scope", "profile"},
                         {"inner", {{"list", {{{"password", "pw-SECRET"}}}}}}};
    peer.answer("PUT", "/api/v1/terminals/t1/connect",
                ScriptedAnswer::json(200, answer).withHeader("Set-Cookie", "sid=sid-SECRET"));
    awaitTask(client->put(
        "/api/v1/terminals/t1/connect",
        HttpBody::fromJson({{"name", "Касса"}, {"nested", {{"refresh_token", "refresh-SECRET"}}}})));

    // The logged Content-Length is the byte size of the compact JSON the peer sends, which
    // answer.dump() also yields.
    const QString length = QString::number(answer.dump().size());
    ASSERT_EQ(log.lines.size(), 2);
    // The request line puts headers in braces, masks Authorization and logs the body as compact
    // JSON, with the nested refresh_token masked and the Cyrillic value kept as it is.
    EXPECT_EQ(log.lines[0],
              "Request => [PUT " + url("/api/v1/terminals/t1/connect") +
                  "] headers[{content-type: application/json; charset=utf-8, Authorization: ***}] "
                  R"(data[{"name":"Касса","nested":{"refresh_token":"***"}}])");
    // Response headers are separated by semicolons, have no braces, keep the peer's order and mask
    // Set-Cookie.
    EXPECT_EQ(log.lines[1],
              "Request <= [PUT " + url("/api/v1/terminals/t1/connect") +
                  "] code[200] headers[Content-Type: application/json; charset=utf-8; Set-Cookie: ***; "
                  "Content-Length: " +
                  length + "; Connection: keep-alive] " +
                  R"(data[{"access_token":"***","refresh_token":"***","scope":"profile",)" +
                  R"("inner":{"list":[{"password":"***"}]}}])");
    expectNoSecret();
    // The peer itself received the real values.
    EXPECT_EQ(peer.requests().front().header("Authorization"), "Bearer tok-SECRET");
}

TEST_F(RestCompactLog, FormPasswordIsMaskedAndNotAuthSkipsTheToken) {
    peer.answer("POST", "/realms/master/protocol/openid-connect/token",
                ScriptedAnswer::json(200, {{"ok", true}}));
    // The password holds + and &, so masking works on the decoded fields while the wire keeps them
    // percent-encoded.
    awaitTask(client->post("/realms/master/protocol/openid-connect/token",
                           HttpBody::fromForm({{"grant_type", "password"}, {"password", "pw-SECRET+&"}}), {},
                           {{"not_auth", true}}));
    ASSERT_EQ(log.lines.size(), 2);
    // The form body is logged as JSON of its fields, with no Authorization header because not_auth
    // skipped bearer.
    EXPECT_EQ(log.lines[0], "Request => [POST " + url("/realms/master/protocol/openid-connect/token") +
                                "] headers[{content-type: application/x-www-form-urlencoded}] "
                                R"(data[{"grant_type":"password","password":"***"}])");
    expectNoSecret();
    const auto& seen = peer.requests().front();
    EXPECT_FALSE(seen.hasHeader("Authorization"));
    EXPECT_EQ(seen.body, "grant_type=password&password=pw-SECRET%2B%26");
}

TEST_F(RestCompactLog, ErrorLinesWithAndWithoutResponse) {
    peer.answer("GET", "/api/v1/payload/c1",
                ScriptedAnswer::json(401, {{"error", "expired"}, {"access_token", "access-SECRET"}}));
    // A 401 throws HttpError, and the query parameters end up in the logged address.
    EXPECT_THROW(awaitTask(client->get("/api/v1/payload/c1", {{"x", "1"}})), HttpError);
    const QString address = "GET " + url("/api/v1/payload/c1?x=1");
    ASSERT_EQ(log.lines.size(), 2);
    // The error line repeats the address, shows the request headers in braces and the response
    // data in an unquoted form, with access_token masked.
    EXPECT_EQ(log.lines[1], "[E] Request <= [" + address + "] ERROR 401 headers[{Authorization: ***}] [" +
                                address + "] code[401] data[{error: expired, access_token: ***}]");

    log.lines.clear();
    BaseOptions refusedOptions;
    // Nothing listens on closedPort, so the connection is refused and the error line has only the
    // exception, with no code and no data.
    refusedOptions.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpPeer::closedPort());
    auto refused = HttpClientBuilder::instanceClient(nullptr, bearer, 2, refusedOptions);
    EXPECT_THROW(awaitTask(refused->get("/x")), HttpError);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[1], "[E] Request <= [GET " + refusedOptions.baseUrl +
                                "/x] headers[{Authorization: ***}] Exception [HttpError] "
                                "[HttpError [connection error]: Connection refused]");
    expectNoSecret();
}

TEST_F(RestCompactLog, LogTypeChoosesTheLogAndSetupComesLast) {
    peer.answer("POST", "/p", ScriptedAnswer::json(200, {{"access_token", "access-SECRET"}}));
    // Log type 1 writes no lines at all.
    auto silent = build(1);
    awaitTask(silent->post("/p", HttpBody::fromForm({{"password", "pw-SECRET"}})));
    EXPECT_TRUE(log.lines.isEmpty());

    // Type 3 writes several lines, each starting with 'ControllerApiBase ', and the Authorization
    // header gets a line of its own.
    auto detailed = build(3);
    awaitTask(detailed->post("/p", HttpBody::fromForm({{"password", "pw-SECRET"}})));
    ASSERT_FALSE(log.lines.isEmpty());
    for (const auto& line : log.lines)
        EXPECT_TRUE(line.startsWith("ControllerApiBase ")) << line.toStdString();
    EXPECT_TRUE(log.lines.contains("ControllerApiBase  Authorization: ***"));
    expectNoSecret();

    // The setup hook sees the client after the builder has added its two interceptors and inserts
    // a third at the front, so the compact log ends at index 2.
    size_t seenInterceptors = 0;
    auto withSetup = HttpClientBuilder::instanceClient(
        [&seenInterceptors](HttpClient& made) {
            seenInterceptors = made.interceptors().size();
            made.interceptors().insert(0, std::make_shared<Interceptor>());
        },
        bearer);
    EXPECT_EQ(seenInterceptors, 2u);  // configure, then the compact log
    EXPECT_EQ(withSetup->interceptors().size(), 3u);
    EXPECT_NE(dynamic_cast<CompactLogInterceptor*>(withSetup->interceptors().at(2).get()), nullptr);
    // The builder's client gets 30-second connect and receive limits when no options are passed.
    EXPECT_EQ(withSetup->options().connectTimeout, 30000ms);
    EXPECT_EQ(withSetup->options().receiveTimeout, 30000ms);
}

TEST_F(RestCompactLog, SlowDownMatchesInAnyLetterCaseOnTheClock) {
    struct Case {
        QString part;
        QString path;
        int delayMs;
        bool slowed;
    };
    // Matching ignores letter case on both sides; a zero delay or an empty part disables the
    // slow-down, and a part missing from the path leaves the request alone.
    const std::vector<Case> cases = {
        {"PayLoad", "/api/v1/payload/abc", 3000, true},    {"payload", "/api/v1/PAYLOAD/abc", 3000, true},
        {"payload", "/api/v1/payload/abc", 0, false},      {"", "/api/v1/payload/abc", 3000, false},
        {"terminals", "/api/v1/payload/abc", 3000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.part + " " + c.path).toStdString());
        // A fresh virtual clock for each case, so the 3000 ms delay passes only when the clock is
        // advanced.
        VirtualClock clock;
        log.lines.clear();
        peer.answer("GET", c.path, ScriptedAnswer::json(200, {{"code", "abc"}}));
        CompactLogInterceptor::slowRequestUrlPart = c.part;
        CompactLogInterceptor::slowRequestDelayMs = c.delayMs;

        bool done = false;
        // The coroutine takes the client and path by value so its frame owns them; it sets done
        // only after the get returns.
        [](std::shared_ptr<HttpClient> http, QString path, bool& flag) -> Task<void> {
            co_await http->get(path);
            flag = true;
        }(client, c.path, done);

        if (!c.slowed) {
            ASSERT_TRUE(spinUntil([&] { return done; }));
            EXPECT_EQ(log.lines.filter("Запрос замедлен!").size(), 0);
            continue;
        }
        ASSERT_TRUE(spinUntil([&] { return log.lines.size() == 2; }));
        // The slowed line is logged with the response headers before the delay and is marked !=
        // instead of <=.
        EXPECT_EQ(log.lines[1],
                  "[E] Request != [GET " + url(c.path) +
                      "] headers[Content-Type: application/json; charset=utf-8; Content-Length: 14; "
                      "Connection: keep-alive] Запрос замедлен!");
        // At 2999 ms the call is still held; one more millisecond releases it, and the usual
        // response line follows as the third.
        clock.advance(2999ms);
        EXPECT_FALSE(done);
        EXPECT_EQ(log.lines.size(), 2);
        clock.advance(1ms);
        EXPECT_TRUE(done);
        ASSERT_EQ(log.lines.size(), 3);
        EXPECT_TRUE(log.lines[2].startsWith("Request <= [GET "));
    }
}
