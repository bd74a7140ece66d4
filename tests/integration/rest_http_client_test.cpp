/*
 * Tests HttpClient directly against FakeHttpPeer, with 2-second connect, send and receive limits.
 * It covers path, query and form encoding, byte and text responses, the error kinds for bad
 * statuses and transport failures, the order of interceptors, hooks that answer, reject or retry,
 * and same-origin redirects. failure() awaits a call and returns its HttpError, so a test can
 * inspect the error's type, response and text. Tracer and RepeatOnOtherClient are interceptors
 * that exist only for these tests.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "await.h"
#include "peers/fake_http_peer.h"
#include "support/libs/rest/http/http_client.h"

using namespace std::chrono_literals;

namespace {

class RestHttpClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.start());
        BaseOptions options;
        options.baseUrl = peer.baseUrl();
        options.connectTimeout = 2000ms;
        options.sendTimeout = 2000ms;
        options.receiveTimeout = 2000ms;
        client = std::make_shared<HttpClient>(options);
    }

    // Other exceptions pass through, and a call that succeeds becomes a runtime_error, so the test
    // fails instead of getting a default error.
    HttpError failure(Task<HttpResponse> call) {
        try {
            awaitTask(std::move(call));
        } catch (const HttpError& error) {
            return error;
        }
        throw std::runtime_error("the call did not fail with HttpError");
    }

    FakeHttpPeer peer;
    std::shared_ptr<HttpClient> client;
};

// Records the order in which hooks ran.
class Tracer : public Interceptor {
public:
    // Keeps a reference to the caller's trace list, which must outlive the interceptor.
    Tracer(QString name, QStringList& trace) : name_(std::move(name)), trace_(trace) {}
    Task<RequestStep> onRequest(RequestOptions options) override {
        trace_ << name_ + QStringLiteral(".request");
        // add rather than set, so each tracer's name builds up in X-Trace; the peer sees the names
        // joined by ', ' in the order they ran.
        options.headers.add(QStringLiteral("X-Trace"), name_);
        co_return RequestStep::next(std::move(options));
    }
    Task<ResponseStep> onResponse(HttpResponse response) override {
        trace_ << name_ + QStringLiteral(".response");
        co_return ResponseStep::next(std::move(response));
    }
    Task<ErrorStep> onError(HttpError error) override {
        trace_ << name_ + QStringLiteral(".error");
        co_return ErrorStep::next(std::move(error));
    }

private:
    QString name_;
    QStringList& trace_;
};

}  // namespace

TEST_F(RestHttpClient, JsonRoundTripQueryAndRecording) {
    // The peer is scripted for the encoded path: the slash in t/1 becomes %2F, so it stays one
    // segment.
    peer.answer("POST", "/api/v1/terminals/t%2F1/tasks", ScriptedAnswer::json(201, {{"id", "task-1"}}));
    HttpBody body = HttpBody::fromJson({{"b", 1}, {"a", "x"}});
    // Query values are percent-encoded in the order given, with space as %20 and + as %2B.
    const auto response = awaitTask(client->post("/api/v1/terminals/" + encodePathSegment("t/1") + "/tasks",
                                                 body, {{"wait", "false"}, {"q", "a b+c"}}));
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.data, Json({{"id", "task-1"}}));

    ASSERT_EQ(peer.requests().size(), 1);
    const auto& seen = peer.requests().front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/api/v1/terminals/t%2F1/tasks");
    EXPECT_EQ(seen.query, "wait=false&q=a%20b%2Bc");
    // Body keys keep their insertion order, b before a.
    EXPECT_EQ(seen.body, R"({"b":1,"a":"x"})");
    EXPECT_TRUE(seen.header("Content-Type").startsWith("application/json"));
}

TEST_F(RestHttpClient, PathSegmentsFromOutsideStayOneSegment) {
    // A segment made only of dots has its dots encoded, while in a longer segment the dots stay as
    // they are and /, ? and # are encoded.
    EXPECT_EQ(encodePathSegment(".."), "%2E%2E");
    EXPECT_EQ(encodePathSegment("."), "%2E");
    EXPECT_EQ(encodePathSegment("a/../b?c#d"), "a%2F..%2Fb%3Fc%23d");
    // The network layer would resolve a dot segment into another path, so it never leaves.
    EXPECT_EQ(failure(client->get("/api/v1/payload/" + encodePathSegment(".."))).type(),
              HttpErrorType::unknown);
    EXPECT_EQ(failure(client->get("/api/v1/payload/" + encodePathSegment("."))).type(),
              HttpErrorType::unknown);
    // Neither dot-segment request reached the peer.
    EXPECT_TRUE(peer.requests().isEmpty());
    peer.answer("GET", "/api/v1/payload/a%2F..%2Fb", ScriptedAnswer::json(200, Json::object()));
    awaitTask(client->get("/api/v1/payload/" + encodePathSegment("a/../b")));
    // The encoded slashes reach the peer undecoded in the raw target.
    EXPECT_EQ(peer.requests().front().rawTarget, "/api/v1/payload/a%2F..%2Fb");
}

TEST_F(RestHttpClient, FormFieldsArePercentEncodedOneByOne) {
    peer.answer("POST", "/token", ScriptedAnswer::json(200, Json::object()));
    awaitTask(client->post("/token", HttpBody::fromForm({{"grant_type", "password"},
                                                         {"username", "lumeno app"},
                                                         {"password", "p+a&s=s%w/rd"}})));
    const auto& seen = peer.requests().front();
    // Each field is encoded on its own: + & = % / all become escapes, and space becomes %20.
    EXPECT_EQ(seen.body, "grant_type=password&username=lumeno%20app&password=p%2Ba%26s%3Ds%25w%2Frd");
    EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
    const QList<std::pair<QString, QString>> expected = {
        {"grant_type", "password"}, {"username", "lumeno app"}, {"password", "p+a&s=s%w/rd"}};
    // Decoding the body gives back exactly the fields that were sent.
    EXPECT_EQ(seen.formFields(), expected);
}

TEST_F(RestHttpClient, RawBytesAndPlainTextResponses) {
    // The explicit length of 9 keeps the leading zero byte, which a plain C-string constructor
    // would cut off.
    const QByteArray binary("\x00\x01\xff\xfe font", 9);
    peer.answer("GET", "/font.ttf", ScriptedAnswer::text(200, binary, "font/ttf"));
    auto options = client->newRequest("GET", "/font.ttf");
    // With the bytes response type, the raw body goes into bytes and data stays null.
    options.responseType = ResponseType::bytes;
    const auto bytes = awaitTask(client->fetch(options));
    EXPECT_EQ(bytes.bytes, binary);
    EXPECT_TRUE(bytes.data.is_null());

    peer.answer("GET", "/text", ScriptedAnswer::text(200, "not json"));
    const auto text = awaitTask(client->get("/text"));
    // A body that is not JSON becomes a JSON string value.
    EXPECT_EQ(text.data, Json("not json"));
}

TEST_F(RestHttpClient, ErrorStatusIsBadResponseCarryingTheResponse) {
    peer.answer("GET", "/missing",
                ScriptedAnswer::json(404, {{"detail", "Нет кода"}}).withHeader("X-Id", "7"));
    auto options = client->newRequest("GET", "/missing");
    // A bearer token set on the request must not reach the error text.
    options.headers.set("Authorization", "Bearer secret-token");
    const HttpError error = failure(client->fetch(options));
    EXPECT_EQ(error.type(), HttpErrorType::badResponse);
    ASSERT_TRUE(error.response().has_value());
    EXPECT_EQ(error.response()->statusCode, 404);
    EXPECT_EQ(error.response()->data, Json({{"detail", "Нет кода"}}));
    // Header lookup in the response ignores letter case.
    EXPECT_EQ(error.response()->headers.value("x-id"), "7");
    // The error text leaves out both the token and the detail from the body.
    EXPECT_FALSE(error.text().contains("secret-token"));
    EXPECT_FALSE(error.text().contains("Нет кода"));
}

TEST_F(RestHttpClient, TransportFailuresHaveTheirKinds) {
    BaseOptions refusedOptions;
    refusedOptions.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpPeer::closedPort());
    HttpClient refused(refusedOptions);
    EXPECT_EQ(failure(refused.get("/x")).type(), HttpErrorType::connectionError);

    // The answer arrives after 3 s, well past the 150 ms receive limit; because a body is sent,
    // the failure counts as a receive timeout.
    peer.answer("POST", "/slow", ScriptedAnswer::json(200, Json::object()).after(3000ms));
    auto slow = client->newRequest("POST", "/slow");
    slow.body = HttpBody::fromJson({{"a", 1}});
    slow.receiveTimeout = 150ms;
    const HttpError timedOut = failure(client->fetch(slow));
    EXPECT_EQ(timedOut.type(), HttpErrorType::receiveTimeout);
    EXPECT_FALSE(timedOut.response().has_value());

    // Without a body nothing shows the connection before the answer, so the connect limit runs on.
    peer.answer("GET", "/slow", ScriptedAnswer::json(200, Json::object()).after(3000ms));
    auto slowGet = client->newRequest("GET", "/slow");
    // Only the connect limit is shortened here.
    slowGet.connectTimeout = 150ms;
    EXPECT_EQ(failure(client->fetch(slowGet)).type(), HttpErrorType::connectionTimeout);

    // A dropped connection reports as a connection error, the same kind as a refused one.
    ScriptedAnswer drop;
    drop.dropConnection = true;
    peer.answer("GET", "/drop", drop);
    EXPECT_EQ(failure(client->get("/drop")).type(), HttpErrorType::connectionError);

    peer.answer("GET", "/hang", ScriptedAnswer::json(200, Json::object()).after(3000ms));
    auto cancellable = client->newRequest("GET", "/hang");
    cancellable.cancelToken = std::make_shared<CancelToken>();
    auto call = client->fetch(cancellable);
    // The cancel comes only after the peer has the request, so it interrupts a call that is under
    // way.
    ASSERT_TRUE(
        spinUntil([&] { return !peer.requests().isEmpty() && peer.requests().back().path == "/hang"; }));
    cancellable.cancelToken->cancel();
    EXPECT_EQ(failure(std::move(call)).type(), HttpErrorType::cancel);
}

TEST_F(RestHttpClient, InterceptorsRunInListOrderWithInsertBefore) {
    QStringList trace;
    auto first = std::make_shared<Tracer>("first", trace);
    auto last = std::make_shared<Tracer>("last", trace);
    client->interceptors().append(first);
    client->interceptors().append(last);
    // insertBefore puts zero ahead of first and middle ahead of last, giving the order zero,
    // first, middle, last.
    client->interceptors().insertBefore(first.get(), std::make_shared<Tracer>("zero", trace));
    client->interceptors().insertBefore(last.get(), std::make_shared<Tracer>("middle", trace));

    peer.answer("GET", "/ok", ScriptedAnswer::json(200, Json::object()));
    awaitTask(client->get("/ok"));
    // Responses pass through the interceptors in the same list order as requests, not in reverse.
    EXPECT_EQ(trace, QStringList({"zero.request", "first.request", "middle.request", "last.request",
                                  "zero.response", "first.response", "middle.response", "last.response"}));
    EXPECT_EQ(peer.requests().back().header("X-Trace"), "zero, first, middle, last");

    trace.clear();
    peer.answer("GET", "/bad", ScriptedAnswer::json(500, Json::object()));
    failure(client->get("/bad"));
    // A 500 runs the error hooks in that order as well.
    EXPECT_EQ(trace, QStringList({"zero.request", "first.request", "middle.request", "last.request",
                                  "zero.error", "first.error", "middle.error", "last.error"}));
}

TEST_F(RestHttpClient, HooksCanAnswerRejectAndSeeExtraValues) {
    auto hooks = std::make_shared<LambdaInterceptor>();
    QVariantMap seenExtra;
    // The hook can answer by itself with resolve or fail with reject; either way the peer gets no
    // request.
    hooks->request = [&seenExtra](RequestOptions options) -> Task<RequestStep> {
        seenExtra = options.extra;
        if (options.path == "/cached") {
            HttpResponse cached;
            cached.request = options;
            cached.statusCode = 200;
            cached.data = Json{{"cached", true}};
            co_return RequestStep::resolve(cached);
        }
        if (options.path == "/refused") {
            co_return RequestStep::reject(
                HttpError(HttpErrorType::unknown, options, std::nullopt, "refused here"));
        }
        co_return RequestStep::next(std::move(options));
    };
    client->interceptors().append(hooks);

    const auto cached = awaitTask(client->get("/cached", {}, {{"not_auth", true}}));
    EXPECT_EQ(cached.data, Json({{"cached", true}}));
    // Extra values passed to get reach the hook in options.extra.
    EXPECT_TRUE(seenExtra.value("not_auth").toBool());
    EXPECT_TRUE(peer.requests().isEmpty());

    const HttpError error = failure(client->get("/refused"));
    EXPECT_EQ(error.message(), "refused here");
    EXPECT_TRUE(peer.requests().isEmpty());
}

namespace {
// Repeats a failed request once on another client, one error at a time.
class RepeatOnOtherClient : public QueuedInterceptor {
public:
    RepeatOnOtherClient(std::shared_ptr<HttpClient> retry, QStringList& trace)
        : retry_(std::move(retry)), trace_(trace) {}

protected:
    Task<ErrorStep> onErrorQueued(HttpError error) override {
        trace_ << "begin " + error.requestOptions().path;
        co_await sleepFor(50ms);  // the next error waits meanwhile
        trace_ << "end " + error.requestOptions().path;
        // Only a 401 that came with a response is repeated; every other error passes on unchanged.
        if (!error.response() || error.response()->statusCode != 401)
            co_return ErrorStep::next(std::move(error));
        RequestOptions again = error.requestOptions();
        again.headers.set("Authorization", "Bearer fresh");
        try {
            // The repeat goes through retry_, a client with no interceptors in this test, so its
            // own failure cannot come back here; that failure is passed on.
            co_return ErrorStep::resolve(co_await retry_->fetch(again));
        } catch (const HttpError& repeated) {
            co_return ErrorStep::next(repeated);
        }
    }

private:
    std::shared_ptr<HttpClient> retry_;
    QStringList& trace_;
};
}  // namespace

TEST_F(RestHttpClient, QueuedErrorHookRepeatsOnAnotherClientOneAtATime) {
    BaseOptions retryOptions;
    retryOptions.baseUrl = peer.baseUrl();
    auto retry = std::make_shared<HttpClient>(retryOptions);
    QStringList trace;
    client->interceptors().append(std::make_shared<RepeatOnOtherClient>(retry, trace));

    // Each path answers 200 only to the fresh token, so the first try of each gets a 401 and goes
    // through the hook.
    peer.handle("GET", "/a", [](const RecordedRequest& request) {
        return request.header("Authorization") == "Bearer fresh" ? ScriptedAnswer::json(200, {{"who", "a"}})
                                                                 : ScriptedAnswer::json(401, Json::object());
    });
    peer.handle("GET", "/b", [](const RecordedRequest& request) {
        return request.header("Authorization") == "Bearer fresh" ? ScriptedAnswer::json(200, {{"who", "b"}})
                                                                 : ScriptedAnswer::json(401, Json::object());
    });
    // Both calls start before either is awaited, so their errors can overlap.
    auto a = client->get("/a");
    auto b = client->get("/b");
    EXPECT_EQ(awaitTask(std::move(a)).data, Json({{"who", "a"}}));
    EXPECT_EQ(awaitTask(std::move(b)).data, Json({{"who", "b"}}));
    // Begin and end of one error never interleave with the other's.
    ASSERT_EQ(trace.size(), 4);
    EXPECT_TRUE(trace[0].startsWith("begin") && trace[1].startsWith("end"));
    // Entries 0 and 1 name the same path: 'begin ' is 6 letters long and 'end ' is 4.
    EXPECT_EQ(trace[0].mid(6), trace[1].mid(4));
    // Two requests for each path: the first try and the repeat.
    EXPECT_EQ(peer.requestsTo("GET", "/a").size(), 2);
    EXPECT_EQ(peer.requestsTo("GET", "/b").size(), 2);
}

TEST_F(RestHttpClient, RedirectsStayOnTheSameOrigin) {
    FakeHttpPeer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    elsewhere.answer("GET", "/steal", ScriptedAnswer::json(200, Json::object()));
    peer.answer(
        "GET", "/away",
        ScriptedAnswer::text(302, "").withHeader("Location", (elsewhere.baseUrl() + "/steal").toUtf8()));
    // A relative Location stays on the same origin and is followed.
    peer.answer("GET", "/here", ScriptedAnswer::text(302, "").withHeader("Location", "/target"));
    peer.answer("GET", "/target", ScriptedAnswer::json(200, {{"ok", true}}));

    auto away = client->newRequest("GET", "/away");
    away.headers.set("Authorization", "Bearer secret-token");
    const HttpError error = failure(client->fetch(away));
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_EQ(error.type(), HttpErrorType::unknown);
    EXPECT_FALSE(error.text().contains("secret-token"));

    EXPECT_EQ(awaitTask(client->get("/here")).data, Json({{"ok", true}}));
}
