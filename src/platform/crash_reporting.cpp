/*
 * Turns errors and info messages into JSON events and posts each one over HTTP to the configured
 * address, together with an id, a UTC timestamp, the application version and the recent
 * breadcrumbs. instance() returns the installed replacement when there is one, else a
 * function-static HttpCrashReporting. Events are dropped until init has run with a non-empty dsn,
 * because only then does a network manager exist. Breadcrumbs are collected from construction on,
 * before or without init, in a deque capped at fifty entries.
 */
#include "platform/crash_reporting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUuid>
#include <deque>

Q_LOGGING_CATEGORY(lcCrashReporting, "lumeno.crash_reporting")

namespace {
// Cap on kept breadcrumbs: adding the 51st drops the oldest, so each event carries at most the
// last 50.
constexpr size_t kMaxBreadcrumbs = 50;
// Not owned: whoever installs a client must keep it alive until it is replaced or reset with
// nullptr.
CrashReporting* replacement = nullptr;
}  // namespace

CrashReporting& CrashReporting::instance() {
    // Built on the first call to instance(), even while a replacement is installed.
    static HttpCrashReporting real;
    return replacement ? *replacement : real;
}

void CrashReporting::setInstance(CrashReporting* client) {
    replacement = client;
}

struct HttpCrashReporting::Private {
    CrashReportingOptions options;
    bool ready = false;
    std::unique_ptr<QNetworkAccessManager> network;
    std::deque<QJsonObject> breadcrumbs;
};

HttpCrashReporting::HttpCrashReporting() : d_(std::make_unique<Private>()) {}
HttpCrashReporting::~HttpCrashReporting() = default;

void HttpCrashReporting::init(const CrashReportingOptions& options, std::function<void()> appRunner) {
    d_->options = options;
    d_->ready = true;
    // The manager is made once and kept; a later init with an empty dsn leaves it in place, but
    // send still drops events because it checks the dsn too.
    if (!options.dsn.isEmpty() && !d_->network) d_->network = std::make_unique<QNetworkAccessManager>();
    qCDebug(lcCrashReporting) << "ready, events" << (options.dsn.isEmpty() ? "kept nowhere" : "sent");
    // Ready at once: nothing to load on this platform.
    if (appRunner) QTimer::singleShot(0, QCoreApplication::instance(), std::move(appRunner));
}

void HttpCrashReporting::captureException(const QString& type, const QString& message, const QString& stack) {
    send(QJsonObject{{"level", "error"},
                     {"exception", QJsonObject{{"type", type}, {"value", message}, {"stacktrace", stack}}}});
}

void HttpCrashReporting::captureEvent(const QString& message, const QJsonObject& extra) {
    send(QJsonObject{{"level", "info"}, {"message", message}, {"extra", extra}});
}

void HttpCrashReporting::addBreadcrumb(const QString& category, const QString& message) {
    d_->breadcrumbs.push_back(
        QJsonObject{{"timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                    {"category", category},
                    {"message", message}});
    // Popping after the push keeps the size at or below kMaxBreadcrumbs.
    if (d_->breadcrumbs.size() > kMaxBreadcrumbs) d_->breadcrumbs.pop_front();
}

void HttpCrashReporting::send(QJsonObject event) {
    // Events are dropped silently, not queued, so anything captured before init is lost.
    if (!d_->ready || d_->options.dsn.isEmpty() || !d_->network) return;
    event.insert("event_id", QUuid::createUuid().toString(QUuid::WithoutBraces));
    event.insert("timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    event.insert("release", QCoreApplication::applicationVersion());
    QJsonArray crumbs;
    // Breadcrumbs are copied, not cleared, so consecutive events repeat the same trail.
    for (const auto& crumb : d_->breadcrumbs) crumbs.append(crumb);
    event.insert("breadcrumbs", crumbs);
    QNetworkRequest request{QUrl(d_->options.dsn)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A transfer that stalls for 30 seconds is aborted and then logged below as undelivered.
    request.setTransferTimeout(30000);
    QNetworkReply* reply = d_->network->post(request, QJsonDocument(event).toJson(QJsonDocument::Compact));
    // The reply is the context object, and it deletes itself after finishing; there is no retry,
    // and a failure only produces a log line.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
        if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcCrashReporting) << "event not delivered:" << reply->errorString();
        }
        reply->deleteLater();
    });
}
