/*
 * Tests RequestBase<Json> against a scripted fake HTTP peer. Each test builds a request from a
 * mapper and a coroutine call, attaches handlers, awaits send() and checks the returned
 * ResponseDetails along with the order of the recorded callbacks. The tests establish these rules:
 * specific API handlers for a status code take precedence over the API default, and otherwise the
 * error goes to the unhandled default. On errors the display function runs, followed by
 * finishWithError. Cancelling yields "Was Skip". Subclasses can override catchErrorNetwork, and a
 * failure inside a sorter or a mapper becomes an internal error that is logged once.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "await.h"
#include "peers/fake_http_peer.h"
#include "rest_recording_fakes.h"
#include "support/libs/rest/http/http_client.h"
#include "support/libs/rest/request_base.h"

using namespace std::chrono_literals;

namespace {

// Builds a RequestException whose display text is the body's "detail" value when the body is an
// object with that key, and no text otherwise; the /missing answer gives "Не найдено".
class DetailMapper : public RequestExceptionMapperBase {
public:
    RequestException instanceException(const HttpResponse& response) override {
        std::optional<QString> text;
        if (response.data.is_object() && response.data.contains("detail")) {
            text = QString::fromStdString(response.data["detail"].get<std::string>());
        }
        return RequestException(response, text, std::nullopt);
    }
};

// The mapping itself fails, so tests can see how an error body that cannot be turned into a
// RequestException is reported.
class ThrowingMapper : public RequestExceptionMapperBase {
public:
    RequestException instanceException(const HttpResponse&) override {
        throw std::runtime_error("error body cannot be read");
    }
};

// The call handed to RequestBase resolves to the response body; failing statuses and connection
// faults surface through HttpClient and are sorted by RequestBase.
Task<Json> jsonCall(std::shared_ptr<HttpClient> client, QString path) {
    const HttpResponse response = co_await client->get(path);
    co_return response.data;
}

// Records which handlers and callbacks ran, in order.
struct Trace {
    // Each entry's prefix names the handler that ran, so a test compares the whole ordered list at
    // once.
    QStringList events;
    // Registers one handler of each kind plus a display function; error texts are cut to 30 or 40
    // characters so only their stable start is compared.
    void attach(RequestBase<Json>& request) {
        request
            .onResponse(
                [this](const Json& data) { events << "response " + QString::fromStdString(data.dump()); })
            .onFinishWithError([this](const ResponseDetails<Json>&) { events << "finishWithError"; })
            .onErrorNetworkDefault(
                [this](const RequestError& e) { events << "network " + e.text().left(30); })
            .onErrorUnhandledDefault([this](const RequestError& e) {
                // Separates an API exception that reached the unhandled handler from any other
                // error.
                events << (e.as<RequestException>() ? QStringLiteral("unhandled RequestException")
                                                    : "unhandled " + e.text().left(40));
            });
        // Replaces the default toast display; in every tested path it receives no text and records
        // "display none".
        request.setDisplayFunction([this](const std::optional<QString>& text) {
            events << "display " + text.value_or(QStringLiteral("none"));
        });
    }
};

class RestRequestBase : public ::testing::Test {
protected:
    // The peer must start before its baseUrl is read. The /slow answer is delayed 300 ms, well
    // under the 2000 ms timeouts, so a request to it succeeds but stays in flight long enough to
    // be cancelled.
    void SetUp() override {
        ASSERT_TRUE(peer.start());
        BaseOptions options;
        options.baseUrl = peer.baseUrl();
        options.connectTimeout = options.sendTimeout = options.receiveTimeout = 2000ms;
        client = std::make_shared<HttpClient>(options);
        peer.answer("GET", "/ok", ScriptedAnswer::json(200, {{"id", 7}}));
        peer.answer("GET", "/missing", ScriptedAnswer::json(404, {{"detail", "Не найдено"}}));
        peer.answer("GET", "/broken", ScriptedAnswer::json(500, {{"detail", "Сбой"}}));
        peer.answer("GET", "/slow", ScriptedAnswer::json(200, {{"id", 8}}).after(300ms));
    }

    // Defaults to DetailMapper; the call coroutine is created here, before send() runs it.
    std::shared_ptr<RequestBase<Json>> request(const QString& path,
                                               std::shared_ptr<RequestExceptionMapperBase> mapper = nullptr) {
        if (!mapper) mapper = std::make_shared<DetailMapper>();
        return std::make_shared<RequestBase<Json>>(mapper, jsonCall(client, path));
    }

    FakeHttpPeer peer;
    std::shared_ptr<HttpClient> client;
    // Records the progress overlays and error toasts the requests show; tests read ui.progress and
    // ui.toasts.
    RecordingRequestUi ui;
};

}  // namespace

// On success onResponse receives the body, the display runs once with no text, and finishWithError
// does not run; no overlay appears because withProgressDialog was never called.
TEST_F(RestRequestBase, SuccessGivesDataCallbacksAndOneDisplayWithNone) {
    auto call = request("/ok");
    Trace trace;
    trace.attach(*call);
    const auto details = awaitTask(call->send());
    EXPECT_FALSE(details.isError);
    ASSERT_TRUE(details.data.has_value());
    EXPECT_EQ(*details.data, Json({{"id", 7}}));
    EXPECT_EQ(trace.events, QStringList({R"(response {"id":7})", "display none"}));
    EXPECT_TRUE(ui.progress->shown.empty());  // no withProgressDialog, no overlay

    // Without any callback the default display still runs once, and shows nothing for none.
    auto bare = request("/ok");
    // With no handlers at all, the default display gets no text, so no toast is shown.
    EXPECT_FALSE(awaitTask(bare->send()).isError);
    EXPECT_TRUE(ui.toasts->errors.isEmpty());
}

// The 404 handler wins over the API default, the 500 falls to the API default, and without API
// handlers the exception reaches the unhandled default; display and finishWithError follow in
// every case.
TEST_F(RestRequestBase, ApiErrorRunsCodeHandlerElseDefaultElseUnhandled) {
    struct Case {
        QString path;
        bool withApiHandlers;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"/missing", true, {"api 404 Не найдено", "display none", "finishWithError"}},
        {"/broken", true, {"api default 500", "display none", "finishWithError"}},
        {"/missing", false, {"unhandled RequestException", "display none", "finishWithError"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto call = request(c.path);
        Trace trace;
        trace.attach(*call);
        if (c.withApiHandlers) {
            call->onErrorApi(
                    [&trace](const RequestException& e) { trace.events << "api 404 " + *e.displayText; }, 404)
                .onErrorApiDefault([&trace](const RequestException& e) {
                    trace.events << QStringLiteral("api default %1").arg(e.statusCode());
                });
        }
        const auto details = awaitTask(call->send());
        EXPECT_TRUE(details.isError);
        ASSERT_TRUE(details.apiException.has_value());
        EXPECT_EQ(details.apiException->response.statusCode, c.path == "/missing" ? 404 : 500);
        EXPECT_FALSE(details.networkError);
        EXPECT_EQ(trace.events, c.expected);
    }
}

// All handlers matching the code run in registration order, the default is skipped because a
// specific handler matched, and the 500 handler never runs.
TEST_F(RestRequestBase, SpecificHandlersAllRunAndDefaultsWaitForThem) {
    auto call = request("/missing");
    QStringList ran;
    call->onErrorApiDefault([&ran](const RequestException&) { ran << "default"; })
        .onErrorApi([&ran](const RequestException&) { ran << "404 first"; }, 404)
        .onErrorApi([&ran](const RequestException&) { ran << "500"; }, 500)
        .onErrorApi([&ran](const RequestException&) { ran << "404 second"; }, 404);
    awaitTask(call->send());
    EXPECT_EQ(ran, QStringList({"404 first", "404 second"}));
}

// A port with nothing listening gives a connection error; the two network defaults both run in the
// order they were added.
TEST_F(RestRequestBase, RefusedConnectionAndTimeOutAreNetworkErrors) {
    BaseOptions refusedOptions;
    refusedOptions.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(FakeHttpPeer::closedPort());
    auto refused = std::make_shared<HttpClient>(refusedOptions);
    auto call =
        std::make_shared<RequestBase<Json>>(std::make_shared<DetailMapper>(), jsonCall(refused, "/x"));
    Trace trace;
    trace.attach(*call);
    call->onErrorNetworkDefault([&trace](const RequestError&) { trace.events << "second network"; });
    const auto details = awaitTask(call->send());
    EXPECT_TRUE(details.isError);
    ASSERT_TRUE(details.networkError);
    // Wrapping the exception_ptr in a RequestError allows a typed check of the HttpError kind.
    EXPECT_EQ(RequestError(details.networkError).as<HttpError>()->type(), HttpErrorType::connectionError);
    // Both default network handlers run; the unhandled ones do not.
    ASSERT_EQ(trace.events.size(), 4);
    EXPECT_TRUE(trace.events[0].startsWith("network HttpError [connection error]"));
    EXPECT_EQ(trace.events.mid(1), QStringList({"second network", "display none", "finishWithError"}));

    peer.answer("GET", "/hang", ScriptedAnswer::json(200, Json::object()).after(3000ms));
    // The changed connect timeout applies to the next request; the 3000 ms delay of /hang exceeds
    // 150 ms, so the result is a connectionTimeout.
    client->options().connectTimeout = 150ms;
    auto slow = request("/hang");
    Trace slowTrace;
    slowTrace.attach(*slow);
    const auto timedOut = awaitTask(slow->send());
    ASSERT_TRUE(timedOut.networkError);
    EXPECT_EQ(RequestError(timedOut.networkError).as<HttpError>()->type(), HttpErrorType::connectionTimeout);
}

TEST_F(RestRequestBase, OtherFailuresOfTheCallAreNetworkErrorsWithoutHandlerGoUnhandled) {
    // The immediately invoked lambda is a coroutine because of its co_return, so the throw
    // surfaces when send() runs the task. With no network handler set, the error goes to the
    // unhandled default with its full text, and the display then runs.
    auto call = std::make_shared<RequestBase<Json>>(std::make_shared<DetailMapper>(), []() -> Task<Json> {
        throw std::runtime_error("record cannot be read");
        co_return Json();
    }());
    Trace trace;
    call->setDisplayFunction([&trace](const std::optional<QString>&) { trace.events << "display"; });
    call->onErrorUnhandledDefault(
        [&trace](const RequestError& e) { trace.events << "unhandled " + e.text(); });
    const auto details = awaitTask(call->send());
    EXPECT_TRUE(details.networkError);
    EXPECT_EQ(trace.events, QStringList({"unhandled record cannot be read", "display"}));
}

// The mapper's exception is treated as an internal error. Its text goes into message, apiException
// stays empty, the API default is skipped, and exactly one log line is written.
TEST_F(RestRequestBase, ThrowingMapperReachesUnhandledAsInternalError) {
    RecordingRestLog log;
    auto call = request("/missing", std::make_shared<ThrowingMapper>());
    Trace trace;
    trace.attach(*call);
    call->onErrorApiDefault([&trace](const RequestException&) { trace.events << "api"; });
    const auto details = awaitTask(call->send());
    EXPECT_TRUE(details.isError);
    ASSERT_TRUE(details.message.has_value());
    EXPECT_EQ(details.message->text(), "error body cannot be read");
    EXPECT_FALSE(details.apiException.has_value());
    EXPECT_EQ(trace.events,
              QStringList({"unhandled error body cannot be read", "display none", "finishWithError"}));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0],
              "[E] RequestBase catchInternalError \n\nException[std::runtime_error][\nerror body cannot be "
              "read\n]");
}

// Cancelling through the overlay hides it once and yields "Was Skip" with no data, callback,
// display or toast, while the peer still receives the request.
TEST_F(RestRequestBase, CancelGivesWasSkipWithNoCallbackHandlerOrToast) {
    auto call = request("/slow");
    call->withProgressDialog();
    Trace trace;
    trace.attach(*call);
    // A null display function restores the default toast display, so an empty toast list proves
    // that nothing was displayed.
    call->setDisplayFunction(nullptr);  // the default display: a toast for a text
    call->onErrorUnhandledDefault(
        [raw = call.get()](const RequestError&) { raw->displayError(QStringLiteral("shown")); });

    // send() shows the overlay before its first suspension, which lets the test cancel it before
    // awaiting.
    auto sending = call->send();
    ASSERT_EQ(ui.progress->shown.size(), 1u);
    EXPECT_TRUE(ui.progress->shown[0].isCancelable);
    ui.progress->shown[0].onCancel();  // the user's back action on the overlay
    EXPECT_EQ(ui.progress->hidden, QStringList({"progress-1"}));

    const auto details = awaitTask(std::move(sending));
    EXPECT_TRUE(details.isError);
    ASSERT_TRUE(details.message.has_value());
    EXPECT_EQ(details.message->text(), "Was Skip");
    EXPECT_FALSE(details.data.has_value());
    EXPECT_TRUE(trace.events.isEmpty());
    EXPECT_TRUE(ui.toasts->errors.isEmpty());
    EXPECT_EQ(ui.progress->hidden, QStringList({"progress-1"}));
    EXPECT_EQ(peer.requestsTo("GET", "/slow").size(), 1);  // the call itself ran to its end
}

// The overlay is already hidden when the handler runs. displayError from the handler shows the
// toast and marks the error as shown, so the wrapper does not show it again.
TEST_F(RestRequestBase, ProgressIsHiddenBeforeCallbacksAndTextsBecomeToasts) {
    auto call = request("/broken");
    call->withProgressDialog();
    bool hiddenFirst = false;
    call->onErrorApiDefault([&](const RequestException& e) {
        hiddenFirst = ui.progress->hidden == QStringList({"progress-1"});
        call->displayError(e.displayText);
    });
    awaitTask(call->send());
    EXPECT_TRUE(hiddenFirst);
    // Displayed once by the handler; the wrapper does not display again.
    EXPECT_EQ(ui.toasts->errors, QStringList({"Сбой"}));
    EXPECT_TRUE(call->isErrorShown());
}

// An exception thrown by a handler escapes send(), but only after the overlay was hidden.
TEST_F(RestRequestBase, HandlerThatThrowsFailsSendAfterProgressWasHidden) {
    auto call = request("/broken");
    call->withProgressDialog();
    call->onErrorApiDefault([](const RequestException&) { throw std::logic_error("handler fault"); });
    EXPECT_THROW(awaitTask(call->send()), std::logic_error);
    EXPECT_EQ(ui.progress->hidden, QStringList({"progress-1"}));
}

// A RequestException thrown by the call is kept as apiException without consulting the mapper,
// which would throw here. A thrown ResponseDetails is returned as given.
TEST_F(RestRequestBase, CallFailingWithRequestExceptionOrDetailsIsTakenAsIs) {
    HttpResponse response;
    response.statusCode = 409;
    auto api =
        std::make_shared<RequestBase<Json>>(std::make_shared<ThrowingMapper>(), [response]() -> Task<Json> {
            throw RequestException(response, QStringLiteral("Занято"), QStringLiteral("E1"));
            co_return Json();
        }());
    const auto apiDetails = awaitTask(api->send());
    ASSERT_TRUE(apiDetails.apiException.has_value());
    EXPECT_EQ(apiDetails.apiException->toString(), "RequestException displayText[Занято] key[E1]");

    ResponseDetails<Json> prepared;
    prepared.message = RequestError(QStringLiteral("prepared"));
    prepared.isError = true;
    auto given =
        std::make_shared<RequestBase<Json>>(std::make_shared<DetailMapper>(), [prepared]() -> Task<Json> {
            throw prepared;
            co_return Json();
        }());
    EXPECT_EQ(awaitTask(given->send()).message->text(), "prepared");
}

namespace {
// A subclass that extends a sorter, as the application's request does.
class CountingRequest : public RequestBase<Json> {
public:
    using RequestBase<Json>::RequestBase;
    // Counts how many times the network sorter ran.
    int networkSorted = 0;

protected:
    // Delegates to the base sorter, so only the count changes.
    Details catchErrorNetwork(std::exception_ptr error) override {
        ++networkSorted;
        return RequestBase<Json>::catchErrorNetwork(std::move(error));
    }
};
}  // namespace

// The request is cancelled right after send(). The 200 ms connect timeout against the 3000 ms
// delay still makes the call fail, and that outcome is sorted once even though the result is "Was
// Skip".
TEST_F(RestRequestBase, CancelledRequestStillSortsItsOutcome) {
    peer.answer("GET", "/slow-fail", ScriptedAnswer::json(200, Json::object()).after(3000ms));
    client->options().connectTimeout = 200ms;
    auto call =
        std::make_shared<CountingRequest>(std::make_shared<DetailMapper>(), jsonCall(client, "/slow-fail"));
    call->withProgressDialog();
    auto sending = call->send();
    call->cancel();
    EXPECT_EQ(awaitTask(std::move(sending)).message->text(), "Was Skip");
    EXPECT_EQ(call->networkSorted, 1);
}

namespace {
// A programming error that carries the stack of the place where it was made.
class TracedError : public std::logic_error, public ErrorWithStackTrace {
public:
    TracedError() : std::logic_error("sorter fault") {}
    // A fixed stack text keeps the logged line comparable exactly.
    QString stackTrace() const override { return QStringLiteral("#0 Sorter::sort\n#1 main"); }
};

// A subclass whose network sorter itself fails.
class FailingSorterRequest : public RequestBase<Json> {
public:
    using RequestBase<Json>::RequestBase;

protected:
    Details catchErrorNetwork(std::exception_ptr) override { throw TracedError(); }
};
}  // namespace

// When the sorter throws, the error becomes an internal one. message holds the TracedError object
// itself, networkError stays empty, and the log line ends with the error's own stack.
TEST_F(RestRequestBase, FailingSorterIsAnInternalErrorLoggedWithItsOwnStack) {
    RecordingRestLog log;
    auto call = std::make_shared<FailingSorterRequest>(std::make_shared<DetailMapper>(), []() -> Task<Json> {
        throw std::runtime_error("offline");
        co_return Json();
    }());
    Trace trace;
    trace.attach(*call);
    const auto details = awaitTask(call->send());
    EXPECT_TRUE(details.isError);
    EXPECT_FALSE(details.networkError);
    ASSERT_TRUE(details.message.has_value());
    EXPECT_NE(details.message->as<TracedError>(), nullptr);  // the error itself, not a text
    EXPECT_EQ(trace.events, QStringList({"unhandled sorter fault", "display none", "finishWithError"}));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0],
              "[E] RequestBase catchInternalError \n\nException[\nsorter fault\n]\n#0 Sorter::sort\n#1 "
              "main\n\n");
}

// Unset matchers print as null, and a set handler prints as "set".
TEST(RestErrorExecutor, TextFormListsEveryField) {
    ErrorExecutor<RequestException> executor;
    executor.forCode = 404;
    executor.handler = [](const RequestException&) {};
    EXPECT_EQ(
        executor.toString(),
        "ErrorExecutor<RequestException> forCode[404] forKey[null] forKeyPart[null] forApiData[null] "
        "forApiDataPart[null] displayText[null]displayTextProvider[null] isDefault[false] handler[set] ");
}
