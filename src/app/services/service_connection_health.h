/*
 * Declares the connection-health service. It also implements ConnectionMarks, so the
 * subscription's success and error marks reach these counters when it is the registered
 * ConnectionMarks. Counters and stamps are public fields that summaryLine reads. A CountMap keeps
 * per-text counts in first-seen order.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/models/rabbit_message.h"
#include "app/services/reconnect_requester.h"
#include "support/utils/clock.h"

// Counts what happens to the broker connection, the messages and the subscription, and writes one
// summary line every 30 minutes. Marks are synchronous and never fail.
class ServiceConnectionHealth : public ConnectionMarks {
public:
    // The period of the summary timer, and so the length of each counting window.
    static constexpr std::chrono::minutes summaryPeriod{30};

    // Counts per text, in the order the texts first appeared.
    class CountMap {
    public:
        void add(const QString& key);
        int value(const QString& key) const;
        bool isEmpty() const { return entries_.empty(); }
        void clear() { entries_.clear(); }
        // "a:2,b:1", or "-" when empty.
        QString format() const;

    private:
        // A vector of pairs keeps insertion order, which a sorted map would not, at the cost of
        // linear lookups.
        std::vector<std::pair<QString, int>> entries_;
    };

    ServiceConnectionHealth();
    ~ServiceConnectionHealth() override;
    // Not copyable because the timer callback captures this, so a copy's timer would still report
    // the original.
    ServiceConnectionHealth(const ServiceConnectionHealth&) = delete;
    ServiceConnectionHealth& operator=(const ServiceConnectionHealth&) = delete;

    void init();
    void markRabbitConnected();
    void markRabbitDisconnected();
    void markRabbitError(const QString& error);
    void markRabbitMessageReceived();
    void markRabbitDecodeError(const QString& error);
    void markRabbitIgnored(const QString& reason);
    void markContextUpdated(const std::optional<Instant>& createdAt);
    void markSubscribeSuccess(const QString& source) override;
    void markSubscribeError(const QString& error, const QString& source) override;
    void markReconnectFailed(const QString& error, const QString& source);
    void markReconnectScheduled(int attempt, std::chrono::seconds delay, const QString& source);
    void logWindowSummary();
    void onDispose();

    // The summary line as logWindowSummary writes it.
    QString summaryLine() const;

    // Empty before init and after onDispose.
    std::optional<Clock::Timer> summaryTimer;
    // The start of the current window; each summary resets it.
    Instant windowStartedAt;
    // Carried across windows, unlike the counters.
    bool rabbitConnectedNow = false;
    // Each stamp stays empty until the first matching mark and survives window resets.
    std::optional<Instant> lastRabbitConnectedAt;
    std::optional<Instant> lastRabbitDisconnectedAt;
    std::optional<Instant> lastRabbitErrorAt;
    std::optional<Instant> lastContextUpdateAt;
    std::optional<Instant> lastSubscribeSuccessAt;
    std::optional<Instant> lastSubscribeErrorAt;
    // Window counters, zeroed after each summary line.
    std::int64_t rabbitConnects = 0;
    std::int64_t rabbitDisconnects = 0;
    std::int64_t rabbitErrors = 0;
    std::int64_t rabbitMessages = 0;
    std::int64_t contextUpdates = 0;
    std::int64_t rabbitDecodeErrors = 0;
    std::int64_t subscribeSuccesses = 0;
    std::int64_t subscribeErrors = 0;
    std::int64_t reconnectFailures = 0;
    std::int64_t reconnectsScheduled = 0;
    // Per-text counts for the current window, cleared with the counters.
    CountMap ignoredByReason;
    CountMap subscribeSuccessBySource;
    CountMap subscribeErrorsBySource;

private:
    static Instant now();
    void resetWindow();
};
