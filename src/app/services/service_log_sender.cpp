/*
 * Collects logger events in a bounded buffer and pushes them as one JSON stream to a log store
 * over HTTP(S). LogSenderOutput hands each event to addLog, init arms a single-shot timer, and the
 * timer's callback spawns sendLogs. A push that gets an answer or a failure re-arms the timer
 * through onSuccessLogSend or onErrorLogSend, so pushes follow one another a period apart. Each
 * push drops events older than a day, snapshots the buffer, and on a 2xx answer removes exactly
 * the snapshot's events. The address, credentials and tenant are read from Config again on every
 * use.
 */
#include "app/services/service_log_sender.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <string>
#include <unordered_set>

#include "app/services/service_app_context.h"
#include "app/services/service_terminals.h"
#include "configs/config.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/rest/http/http_client.h"

Q_LOGGING_CATEGORY(lcLogSender, "lumeno.log_sender")

namespace {
// Null when no Config is registered; callers then fall back: pushUrl gives empty (no push),
// authorization uses ":" as credentials, and tenant takes the default-constructed setting.
const DeploymentSettings* settings() {
    return di.isRegistered<Config>() ? &di.get<Config>()->settings() : nullptr;
}

// Nanoseconds since the epoch as decimal text; the events carry microseconds.
std::string nanosecondsText(Clock::WallTime time) {
    // Example: a time 1700000000.123456 s after the epoch gives 1700000000123456 µs, written as
    // "1700000000123456000".
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch());
    return std::to_string(static_cast<long long>(micros.count()) * 1000);
}

// Empty values are left out, so a missing terminal or order id gives no label at all rather than
// an empty one.
void putLabel(Json& labels, const char* key, const QString& value) {
    if (!value.isEmpty()) labels[key] = value.toStdString();
}
}  // namespace

// Ending the lifetime first makes the guards held by a pending timer callback or an in-flight
// sendLogs read as dead, so neither touches this object afterwards.
ServiceLogSender::~ServiceLogSender() {
    lifetime_.end();
    if (sendTimer_) sendTimer_->cancel();
}

void ServiceLogSender::addLog(const OutputEntry& event) {
    while (buffer_.size() >= maxBufferSize) buffer_.pop_front();
    buffer_.push_back(std::make_shared<const KeptLogEntry>(KeptLogEntry::of(event)));
}

void ServiceLogSender::init() {
    // Only informs; updateTimer still runs and arms nothing without an address.
    if (pushUrl().isEmpty()) qCInfo(lcLogSender) << "no log store address set; logs are not pushed";
    updateTimer();
}

void ServiceLogSender::updateTimer() {
    // Cancelling and dropping the old timer first keeps at most one push pending, however often
    // this is called.
    if (sendTimer_) sendTimer_->cancel();
    sendTimer_.reset();
    if (pushUrl().isEmpty()) return;
    // The guard lets the callback see that the service is gone before it spawns a detached push.
    const auto alive = lifetime_.guard();
    sendTimer_ = Clock::instance().singleShot(sendPeriod, [this, alive] {
        if (alive) spawn(sendLogs());
    });
}

QString ServiceLogSender::pushUrl() {
    const DeploymentSettings* values = settings();
    if (!values || values->logStoreUrl.trimmed().isEmpty()) return {};
    // StrictMode makes a malformed address fail isValid instead of being repaired.
    QUrl url(values->logStoreUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        url.host().isEmpty()) {
        // The address itself is not printed: it is a setting and may carry credentials.
        qCWarning(lcLogSender) << "the log store address is not an http(s) address; logs are not pushed";
        return {};
    }
    // Example: an address with no port and the path "/base/" gets port 8080 and the path
    // "/base/loki/api/v1/push/mobile"; an address naming its own port keeps it.
    if (url.port() == -1) url.setPort(defaultPort);
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    url.setPath(path + pushPath);
    return url.toString(QUrl::FullyEncoded);
}

QString ServiceLogSender::authorization() {
    const DeploymentSettings* values = settings();
    const QString credentials =
        values ? values->logStoreUser + QLatin1Char(':') + values->logStorePassword : QStringLiteral(":");
    // The credentials are encoded as UTF-8 before base64; base64 output is ASCII, so reading it as
    // Latin-1 loses nothing.
    return QStringLiteral("Basic ") + QString::fromLatin1(credentials.toUtf8().toBase64());
}

QString ServiceLogSender::tenant() {
    const DeploymentSettings* values = settings();
    return values ? values->logStoreTenant : DeploymentSettings{}.logStoreTenant;
}

Json ServiceLogSender::getStreamLabels() const {
    Json labels = Json::object();
    // guest_id is always present; context labels are added only when an app context exists, and
    // order labels only when it has an order.
    labels["guest_id"] = di.get<ServiceTerminals>()->localTerminalId.toStdString();
    if (const auto context = di.get<ServiceAppContext>()->appContext()) {
        putLabel(labels, "context_terminalID", context->terminalId.value_or(QString()));
        if (context->order) {
            putLabel(labels, "context_orderNum", context->order->number.value_or(QString()));
            putLabel(labels, "context_orderId", context->order->id);
        }
    }
    return labels;
}

Json ServiceLogSender::logsToJson(const std::vector<Event>& batch) {
    Json values = Json::array();
    for (const Event& event : batch) {
        // Each event becomes a pair of nanosecond text and message, in buffer order.
        values.push_back(Json::array({nanosecondsText(event->time), event->message.toStdString()}));
    }
    return values;
}

Json ServiceLogSender::getStream(const std::vector<Event>& batch) const {
    Json stream = Json::object();
    stream["stream"] = getStreamLabels();
    stream["values"] = logsToJson(batch);
    return stream;
}

Json ServiceLogSender::getBody(const std::vector<Event>& batch) const {
    Json body = Json::object();
    // One stream per push: every event shares the labels as they are at send time, not as they
    // were when the event was logged.
    body["streams"] = Json::array({getStream(batch)});
    return body;
}

Task<void> ServiceLogSender::sendLogs() {
    const QString url = pushUrl();
    // Returns without re-arming the timer, so pushing stops until init or updateTimer runs again.
    if (url.isEmpty()) co_return;
    const auto alive = lifetime_.guard();

    // Old events are dropped before the snapshot, so they are never sent.
    _removeOldLogs();
    // The snapshot copies the shared pointers; events added while the request is in flight go to
    // buffer_ only.
    const std::vector<Event> batch(buffer_.begin(), buffer_.end());

    std::optional<QString> failure;
    int status = 0;
    QString answer;
    try {
        // Created once and reused; the plain response type lets the answer be read as text.
        if (!client_) {
            BaseOptions options;
            options.responseType = ResponseType::plain;
            client_ = std::make_shared<HttpClient>(options);
        }
        auto client = client_;  // outlives this service while the request is in flight
        RequestOptions request = client->newRequest(QStringLiteral("POST"), url);
        request.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        request.headers.set(QStringLiteral("X-Scope-OrgID"), tenant());
        request.headers.set(QStringLiteral("Authorization"), authorization());
        // The replace handler substitutes invalid UTF-8 in messages instead of throwing during the
        // dump.
        const std::string body = getBody(batch).dump(-1, ' ', false, Json::error_handler_t::replace);
        request.body =
            HttpBody::fromBytes(QByteArray::fromStdString(body), QStringLiteral("application/json"));
        const HttpResponse response = co_await client->fetch(std::move(request));
        status = response.statusCode;
        answer = response.text();
    } catch (const HttpError& error) {
        // An HTTP error that carries a response takes the status branch below; one without a
        // response is reported by its own text.
        if (error.response()) {
            status = error.response()->statusCode;
            answer = error.response()->text();
        } else {
            failure = error.text();
        }
    } catch (...) {
        // Every other exception also becomes a failure text, so the coroutine never throws out of
        // its detached spawn.
        failure = errorText(std::current_exception());
    }
    // If the service was destroyed during the request, nothing more is touched.
    if (!alive) co_return;

    if (failure) {
        onErrorLogSend(*failure);
    } else if (QString::number(status).startsWith(QLatin1Char('2'))) {
        onSuccessLogSend(batch);
    } else {
        // The status and answer go into the text so onErrorLogSend can find "400" and the store's
        // "too far behind" message in it.
        onErrorLogSend(QStringLiteral("Ошибка отправки логов код(%1) [%2]").arg(status).arg(answer));
    }
}

void ServiceLogSender::onSuccessLogSend(const std::vector<Event>& batch) {
    // Each sent event once, by identity: events added during the push stay.
    std::unordered_set<const KeptLogEntry*> sent;
    for (const Event& event : batch) sent.insert(event.get());
    // Erasing from the set makes each sent pointer match once; events already dropped by addLog
    // are simply not found.
    std::erase_if(buffer_, [&sent](const Event& event) { return sent.erase(event.get()) > 0; });
    updateTimer();
}

void ServiceLogSender::onErrorLogSend(const QString& error) {
    logE(QStringLiteral("Ошибка при отправке логов в loki [") + error + QLatin1Char(']'));
    // Both texts must appear anywhere in the error; only then is the buffer trimmed to what the
    // store accepts.
    if (error.contains(QStringLiteral("400")) && error.contains(QStringLiteral("too far behind"))) {
        logI(QStringLiteral("Удаляем старые логи из-за ошибки таймстемпов"));
        _removeLogsOlderThanAcceptableTime(error);
    }
    // Re-armed in every case, so a failed push is retried after another period with the same,
    // possibly trimmed, buffer.
    updateTimer();
}

qsizetype ServiceLogSender::removeBefore(Clock::WallTime limit) {
    return static_cast<qsizetype>(
        std::erase_if(buffer_, [limit](const Event& event) { return event->time < limit; }));
}

void ServiceLogSender::_removeOldLogs() {
    // Example: with an age limit of 86400 s an event 25 hours old is dropped, one 23 hours old is
    // kept.
    const qsizetype removed = removeBefore(Clock::instance().now() - maxEventAge);
    if (removed > 0) logI(QStringLiteral("Удалено старых логов: %1").arg(removed));
}

void ServiceLogSender::_removeLogsOlderThanAcceptableTime(const QString& text) {
    const auto limit = _parseOldestAcceptableTimestamp(text);
    // An error text without a readable timestamp drops nothing.
    if (!limit) return;
    const qsizetype removed = removeBefore(*limit);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit->time_since_epoch()).count();
    logI(QStringLiteral("Удалено %1 логов старше %2")
             .arg(removed)
             .arg(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate)));
}

std::optional<Clock::WallTime> ServiceLogSender::_parseOldestAcceptableTimestamp(const QString& text) const {
    // Compiled once; the capture takes only digits, T, Z, colon and dash, so a timestamp with
    // fractional seconds is captured up to the dot.
    static const QRegularExpression pattern(QStringLiteral("oldest acceptable timestamp is: ([0-9TZ:-]+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QString group = match.captured(1);
    const QDateTime parsed = QDateTime::fromString(group, Qt::ISODate);
    if (!parsed.isValid()) {
        logE(QStringLiteral("Ошибка парсинга времени из ошибки Loki: Invalid date format [") + group +
             QLatin1Char(']'));
        return std::nullopt;
    }
    // The store's limit is kept at millisecond precision.
    return Clock::WallTime(std::chrono::milliseconds(parsed.toMSecsSinceEpoch()));
}

void LogSenderOutput::output(const OutputEntry& entry) {
    // Never through the logger: this runs inside a logging call.
    try {
        // The event is handed over only while the sender is registered; the catch keeps a failing
        // lookup or append from escaping into the logging call.
        if (di.isRegistered<ServiceLogSender>()) di.get<ServiceLogSender>()->addLog(entry);
    } catch (const std::exception& error) {
        qCWarning(lcLogSender).noquote() << "log event not kept for the log store:" << error.what();
    }
}
