#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <functional>
#include <map>

#include "peers/fake_http_peer.h"

// The authentication, payloads and terminals services on one loopback port, with scriptable answers
// and a record of every request:
//   POST /realms/<realm>/protocol/openid-connect/token   -> a new token "access-<n>" each time
//   GET  /api/v1/payload/<code>                          -> the payload stored for <code>, else 404
//   PUT  /api/v1/terminals/<id>/components/<c>/connect   -> connect answer (broker credentials)
//   POST /api/v1/terminals/<id>/components/<c>/tasks     -> a new task "task-<n>"
//   GET  /api/v1/tasks/<id>                              -> the task with the next scripted status
//   POST /loki/api/v1/push/mobile                        -> 204 (the log store's push interface)
// Calls other than the token and the log push need "Authorization: Bearer <the last token issued>"
// (else 401).
class FakeBackEnd {
public:
    enum class Route { token, payload, connect, createTask, getTask, logPush, unknown };

    FakeBackEnd();
    bool start();
    QString baseUrl() const { return peer.baseUrl(); }

    // The next `count` calls of `route` answer `status` (default 401) whatever they carry.
    void failNext(Route route, int count = 1, int status = 401, Json body = Json{{"detail", "Unauthorized"}});
    // The next call of `route` gets `answer` whatever it carries.
    void answerNext(Route route, ScriptedAnswer answer) { failures_[route].push_back(std::move(answer)); }
    // The next call of `route` gets its usual answer, held back `delay` (the loop runs on meanwhile).
    void delayNext(Route route, std::chrono::milliseconds delay) { delays_[route].push_back(delay); }
    // The next call of `route` is never answered (its connection stays open).
    void silenceNext(Route route) { delayNext(route, std::chrono::hours(24)); }
    // Makes `token` the one the services accept (as if it had been issued).
    void acceptToken(const QString& token) { validToken = token; }

    // Recorded requests as "METHOD /path" (query left out).
    QStringList requestLines() const;
    QList<RecordedRequest> requestsOf(Route route) const;
    static Route routeOf(const RecordedRequest& request);

    FakeHttpPeer peer;
    QString password;    // the token request must carry it; empty accepts any
    QString validToken;  // "" before the first token
    int tokensIssued = 0;
    std::map<QString, Json> payloads;  // connection code -> RootPayload JSON
    Json connectAnswer;
    std::int64_t createdTaskStatus = 0;
    // Statuses of the task polls in order; the last one repeats. Empty: pending (0).
    std::deque<std::int64_t> taskStatuses;
    int tasksCreated = 0;
    // Called with each request of a known route before it is answered (scripted failures included).
    std::function<void(Route, const RecordedRequest&)> onRequest;

    static Json tokenJson(const QString& accessToken);
    static Json connectJson();

private:
    ScriptedAnswer answer(const RecordedRequest& request);
    Json taskJson(const QString& id, std::int64_t status) const;
    ScriptedAnswer usualAnswer(const RecordedRequest& request, Route route);
    std::map<Route, std::deque<ScriptedAnswer>> failures_;
    std::map<Route, std::deque<std::chrono::milliseconds>> delays_;
    QString lastTaskTerminal_;
    QString lastTaskComponent_;
};
