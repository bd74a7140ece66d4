/*
 * Answers the back end's calls through the FakeHttpPeer's fallback, so it handles only requests
 * that no route set on the peer itself claims. Each request is sorted into a Route by method and
 * path. usualAnswer then returns a queued scripted answer for that route, or builds the usual one
 * from the public state fields. answer attaches a queued delay for the route, if one is waiting.
 * Tokens are issued by the token route and checked on every other known route except the log push.
 * The inspection helpers classify the peer's recording again with routeOf.
 */
#include "peers/fake_back_end.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
// Undoes percent-encoding of one path segment, so "a%20b" in the URL is looked up as "a b".
QString decodedSegment(const QString& segment) {
    return QUrl::fromPercentEncoding(segment.toUtf8());
}
}  // namespace

// connectAnswer starts as connectJson() and may be replaced by a test before the connect call.
FakeBackEnd::FakeBackEnd() {
    connectAnswer = connectJson();
    peer.setFallback([this](const RecordedRequest& request) { return answer(request); });
}

bool FakeBackEnd::start() {
    return peer.start();
}

// The refresh token is built from the access token, e.g. "access-3" gives "refresh-access-3"; the
// expiry numbers are fixed.
Json FakeBackEnd::tokenJson(const QString& accessToken) {
    return Json{{"access_token", accessToken.toStdString()},
                {"expires_in", 300},
                {"refresh_expires_in", 1800},
                {"refresh_token", ("refresh-" + accessToken).toStdString()},
                {"token_type", "Bearer"},
                {"not-before-policy", 0},
                {"session_state", "session-1"},
                {"scope", "profile email"}};
}

Json FakeBackEnd::connectJson() {
    return Json{{"id", "connection-1"},
                {"number", 7},
                {"rabbit_mq_config",
                 {{"user", "display"},
                  {"password", "broker-secret"},
                  {"vhost", "/"},
                  {"host", "127.0.0.1"},
                  {"port", "1"}}},
                {"config", {{"data", {{"session_timeout_minutes", 30}, {"settings_pin", "4321"}}}}},
                {"attributes", Json::array()},
                {"tasks", Json::array()}};
}

// Terminal and component come from the last task creation, not from the id, so a poll of any task
// id echoes the most recent createTask path; before any creation they are empty.
Json FakeBackEnd::taskJson(const QString& id, std::int64_t status) const {
    return Json{{"id", id.toStdString()},
                {"terminal_id", lastTaskTerminal_.toStdString()},
                {"component_key", lastTaskComponent_.toStdString()},
                {"relative_expiration", 60},
                {"method", "lumeno_subscribe"},
                {"status", status},
                {"updated_at", "2024-05-01T10:00:00Z"},
                {"created_at", "2024-05-01T10:00:00Z"}};
}

// Appends to the same queue as answerNext, behind whatever is already queued; a count of zero or
// less queues nothing.
void FakeBackEnd::failNext(Route route, int count, int status, Json body) {
    for (int i = 0; i < count; ++i) failures_[route].push_back(ScriptedAnswer::json(status, body));
}

// The patterns are compiled once per process and anchored at both ends, with [^/]+ standing for
// exactly one still-encoded segment, so "/api/v1/tasks/a/b" is unknown; a right path with the
// wrong method is unknown too.
FakeBackEnd::Route FakeBackEnd::routeOf(const RecordedRequest& request) {
    static const QRegularExpression token(QStringLiteral("^/realms/[^/]+/protocol/openid-connect/token$"));
    static const QRegularExpression payload(QStringLiteral("^/api/v1/payload/[^/]+$"));
    static const QRegularExpression connect(
        QStringLiteral("^/api/v1/terminals/[^/]+/components/[^/]+/connect$"));
    static const QRegularExpression tasks(QStringLiteral("^/api/v1/terminals/[^/]+/components/[^/]+/tasks$"));
    static const QRegularExpression task(QStringLiteral("^/api/v1/tasks/[^/]+$"));
    const QString& path = request.path;
    if (request.method == "POST" && token.match(path).hasMatch()) return Route::token;
    if (request.method == "GET" && payload.match(path).hasMatch()) return Route::payload;
    if (request.method == "PUT" && connect.match(path).hasMatch()) return Route::connect;
    if (request.method == "POST" && tasks.match(path).hasMatch()) return Route::createTask;
    if (request.method == "GET" && task.match(path).hasMatch()) return Route::getTask;
    if (request.method == "POST" && path == "/loki/api/v1/push/mobile") return Route::logPush;
    return Route::unknown;
}

// Delays are queued apart from scripted answers, so a delayNext and a failNext on the same route
// hold back the scripted failure.
ScriptedAnswer FakeBackEnd::answer(const RecordedRequest& request) {
    const Route route = routeOf(request);
    ScriptedAnswer answer = usualAnswer(request, route);
    auto& delays = delays_[route];
    if (!delays.empty()) {
        answer.delay = delays.front();
        delays.pop_front();
    }
    return answer;
}

// Order matters: unknown routes get 404 without calling onRequest or using queued answers, and
// queued answers come before the password and token checks, so failNext(Route::token) fails even a
// correct password.
ScriptedAnswer FakeBackEnd::usualAnswer(const RecordedRequest& request, Route route) {
    if (route == Route::unknown) return ScriptedAnswer::json(404, Json{{"detail", "no such route"}});
    if (onRequest) onRequest(route, request);
    auto& failures = failures_[route];
    if (!failures.empty()) {
        ScriptedAnswer scripted = failures.front();
        failures.pop_front();
        return scripted;
    }
    if (route == Route::logPush) return ScriptedAnswer::text(204, {});
    // The leading "/" gives an empty first element, so in "/api/v1/terminals/T/components/C/tasks"
    // index 4 is T and index 6 is C.
    const QStringList segments = request.path.split(QLatin1Char('/'));
    if (route == Route::token) {
        // Only fields named password are checked, and each one sent must match; a form without one
        // is accepted.
        for (const auto& [name, value] : request.formFields()) {
            if (name == "password" && !password.isEmpty() && value != password) {
                return ScriptedAnswer::json(401, Json{{"error", "invalid_grant"}});
            }
        }
        // Each new token replaces the previous one, so after two token calls only "access-2"
        // passes the check below.
        validToken = QStringLiteral("access-%1").arg(++tokensIssued);
        return ScriptedAnswer::json(200, tokenJson(validToken));
    }
    // The header must equal "Bearer " plus the token byte for byte.
    if (validToken.isEmpty() || request.header("Authorization") != ("Bearer " + validToken).toUtf8()) {
        return ScriptedAnswer::json(401, Json{{"detail", "Unauthorized"}});
    }
    switch (route) {
        case Route::payload: {
            // The lookup is keyed by the decoded code.
            const auto found = payloads.find(decodedSegment(segments.last()));
            if (found == payloads.end()) return ScriptedAnswer::json(404, Json{{"detail", "Код не найден"}});
            return ScriptedAnswer::json(200, found->second);
        }
        case Route::connect:
            return ScriptedAnswer::json(200, connectAnswer);
        case Route::createTask:
            lastTaskTerminal_ = decodedSegment(segments[4]);
            lastTaskComponent_ = decodedSegment(segments[6]);
            return ScriptedAnswer::json(
                200, taskJson(QStringLiteral("task-%1").arg(++tasksCreated), createdTaskStatus));
        case Route::getTask: {
            std::int64_t status = 0;
            // The last status keeps repeating: with {0, 0, 2} the polls see 0, 0, 2, 2, …; an
            // empty deque gives 0 each time.
            if (!taskStatuses.empty()) {
                status = taskStatuses.front();
                if (taskStatuses.size() > 1) taskStatuses.pop_front();
            }
            return ScriptedAnswer::json(200, taskJson(decodedSegment(segments.last()), status));
        }
        // Not reached by token, logPush or unknown, which all return earlier.
        default:
            return ScriptedAnswer::json(404, Json{{"detail", "no such route"}});
    }
}

QStringList FakeBackEnd::requestLines() const {
    QStringList lines;
    // The path excludes the query, so "GET /a?x=1" is listed as "GET /a".
    for (const auto& request : peer.requests()) lines << request.method + QLatin1Char(' ') + request.path;
    return lines;
}

// Because it classifies the recording again, it also includes requests answered by routes on the
// peer or by scripted failures, in arrival order.
QList<RecordedRequest> FakeBackEnd::requestsOf(Route route) const {
    QList<RecordedRequest> found;
    for (const auto& request : peer.requests()) {
        if (routeOf(request) == route) found << request;
    }
    return found;
}
