/*
 * Keeps connection counters for a 30-minute window and writes them out as one summary line. init
 * starts a periodic timer, and each tick logs the line and then resets the window counters and
 * per-text counts. The connected flag and the last-event stamps carry over from one window to the
 * next. The mark methods update counters and stamps directly and log errors at once. onDispose
 * stops the timer and writes a final summary for the partial window.
 */
#include "app/services/service_connection_health.h"

#include "support/libs/logger/logger.h"

// A linear scan keeps first-appearance order. A new key is appended with count 1.
void ServiceConnectionHealth::CountMap::add(const QString& key) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            ++entry.second;
            return;
        }
    }
    entries_.emplace_back(key, 1);
}

int ServiceConnectionHealth::CountMap::value(const QString& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return entry.second;
    }
    return 0;
}

QString ServiceConnectionHealth::CountMap::format() const {
    // For example, add("x"), add("y"), add("x") formats as "x:2,y:1".
    if (entries_.empty()) return QStringLiteral("-");
    QStringList parts;
    for (const auto& [key, count] : entries_) parts << key + QLatin1Char(':') + QString::number(count);
    return parts.join(QLatin1Char(','));
}

// Starting the window at construction gives a summary written before init a meaningful length.
ServiceConnectionHealth::ServiceConnectionHealth() : windowStartedAt(now()) {}

ServiceConnectionHealth::~ServiceConnectionHealth() {
    // Stops the timer whose callback captures this.
    if (summaryTimer) summaryTimer->cancel();
}

Instant ServiceConnectionHealth::now() {
    // Casts the clock's time to microsecond precision to match Instant.
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

void ServiceConnectionHealth::init() {
    // Calling init again replaces the running timer instead of adding a second one, and restarts
    // the window.
    if (summaryTimer) summaryTimer->cancel();
    windowStartedAt = now();
    summaryTimer = Clock::instance().periodic(summaryPeriod, [this] { logWindowSummary(); });
    logI(QStringLiteral("Мониторинг подключения запущен периодМинут[%1]").arg(summaryPeriod.count()));
}

void ServiceConnectionHealth::markRabbitConnected() {
    // The flag is state rather than a count, so resetWindow leaves it as it is.
    rabbitConnectedNow = true;
    ++rabbitConnects;
    lastRabbitConnectedAt = now();
}

void ServiceConnectionHealth::markRabbitDisconnected() {
    rabbitConnectedNow = false;
    ++rabbitDisconnects;
    lastRabbitDisconnectedAt = now();
}

void ServiceConnectionHealth::markRabbitError(const QString& error) {
    ++rabbitErrors;
    lastRabbitErrorAt = now();
    logE(QStringLiteral("Мониторинг подключения: ошибка Rabbit [%1]").arg(error));
}

void ServiceConnectionHealth::markRabbitMessageReceived() {
    ++rabbitMessages;
}

void ServiceConnectionHealth::markRabbitDecodeError(const QString& error) {
    ++rabbitDecodeErrors;
    logE(QStringLiteral("Мониторинг подключения: ошибка декодирования Rabbit [%1]").arg(error));
}

void ServiceConnectionHealth::markRabbitIgnored(const QString& reason) {
    // Reasons are counted per text, and nothing is logged.
    ignoredByReason.add(reason);
}

void ServiceConnectionHealth::markContextUpdated(const std::optional<Instant>& createdAt) {
    ++contextUpdates;
    lastContextUpdateAt = now();
    // Only updates that carry a creation time are logged, but the counter counts all of them.
    if (createdAt) {
        logI(QStringLiteral("Мониторинг подключения: контекст обновлен createdAt[%1]")
                 .arg(isoLocalText(*createdAt)));
    }
}

void ServiceConnectionHealth::markSubscribeSuccess(const QString& source) {
    ++subscribeSuccesses;
    lastSubscribeSuccessAt = now();
    subscribeSuccessBySource.add(source);
}

void ServiceConnectionHealth::markSubscribeError(const QString& error, const QString& source) {
    ++subscribeErrors;
    lastSubscribeErrorAt = now();
    subscribeErrorsBySource.add(source);
    logE(QStringLiteral("Мониторинг подключения: ошибка subscribe источник[%1] ошибка[%2]")
             .arg(source, error));
}

void ServiceConnectionHealth::markReconnectFailed(const QString& error, const QString& source) {
    ++reconnectFailures;
    logE(QStringLiteral("Мониторинг подключения: ошибка полного реконнекта источник[%1] ошибка[%2]")
             .arg(source, error));
}

void ServiceConnectionHealth::markReconnectScheduled(int attempt, std::chrono::seconds delay,
                                                     const QString& source) {
    ++reconnectsScheduled;
    logI(
        QStringLiteral("Мониторинг подключения: запланирован реконнект источник[%1] attempt[%2] delaySec[%3]")
            .arg(source)
            .arg(attempt)
            .arg(delay.count()));
}

QString ServiceConnectionHealth::summaryLine() const {
    // Whole minutes since the window began, truncated: 29 min 59 s shows 29.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now() - windowStartedAt).count();
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // The line is built from three arg chains because the first template already uses %1 to %9, so
    // the next one restarts numbering. The stamps survive resets and may come from earlier
    // windows; isoLocalTextOrNull formats the ones never set.
    return QStringLiteral(
               "Сводка состояния подключения окноМинут[%1] rabbitПодключенСейчас[%2] "
               "rabbitПодключения[%3] rabbitОтключения[%4] rabbitОшибки[%5] rabbitСообщения[%6] "
               "обновленияКонтекста[%7] ошибкиДекодированияRabbit[%8] subscribeУспех[%9] ")
               .arg(minutes)
               .arg(flag(rabbitConnectedNow))
               .arg(rabbitConnects)
               .arg(rabbitDisconnects)
               .arg(rabbitErrors)
               .arg(rabbitMessages)
               .arg(contextUpdates)
               .arg(rabbitDecodeErrors)
               .arg(subscribeSuccesses) +
           QStringLiteral(
               "subscribeОшибки[%1] reconnectОшибки[%2] reconnectЗапланировано[%3] "
               "игнорыПоПричинам[%4] subscribeУспехПоИсточнику[%5] subscribeОшибкиПоИсточнику[%6] ")
               .arg(subscribeErrors)
               .arg(reconnectFailures)
               .arg(reconnectsScheduled)
               .arg(ignoredByReason.format(), subscribeSuccessBySource.format(),
                    subscribeErrorsBySource.format()) +
           QStringLiteral(
               "последнееПодключениеRabbit[%1] последнееОтключениеRabbit[%2] "
               "последняяОшибкаRabbit[%3] последнееОбновлениеКонтекста[%4] "
               "последнийУспехSubscribe[%5] последняяОшибкаSubscribe[%6]")
               .arg(isoLocalTextOrNull(lastRabbitConnectedAt), isoLocalTextOrNull(lastRabbitDisconnectedAt),
                    isoLocalTextOrNull(lastRabbitErrorAt), isoLocalTextOrNull(lastContextUpdateAt),
                    isoLocalTextOrNull(lastSubscribeSuccessAt), isoLocalTextOrNull(lastSubscribeErrorAt));
}

void ServiceConnectionHealth::logWindowSummary() {
    // Logs before resetting, so the line reports the window that just ended.
    logI(summaryLine());
    resetWindow();
}

void ServiceConnectionHealth::resetWindow() {
    windowStartedAt = now();
    // rabbitConnectedNow and the last-event stamps are deliberately not touched.
    rabbitConnects = rabbitDisconnects = rabbitErrors = rabbitMessages = contextUpdates = 0;
    rabbitDecodeErrors = subscribeSuccesses = subscribeErrors = reconnectFailures = reconnectsScheduled = 0;
    ignoredByReason.clear();
    subscribeSuccessBySource.clear();
    subscribeErrorsBySource.clear();
}

void ServiceConnectionHealth::onDispose() {
    if (summaryTimer) summaryTimer->cancel();
    // Emptying the optional makes a later onDispose or the destructor skip cancel.
    summaryTimer.reset();
    // Writes the partial window up to disposal.
    logWindowSummary();
}
