#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "app/services/reconnect_requester.h"
#include "support/utils/async.h"
#include "support/utils/clock.h"
#include "support/utils/lifetime.h"

// Rebuilds the whole connection (stop the listener, connect again, subscribe again) when the broker
// listener loses its consumer or queue, and retries with a growing delay until it succeeds.
class ServiceReconnectManager : public ReconnectRequester {
public:
    static constexpr std::chrono::milliseconds debounceDelay{2000};
    static constexpr std::chrono::milliseconds stepLimit{75000};
    static constexpr std::chrono::seconds maxRetryDelay{60};

    // The three steps, the pairing check and the listener's state; the defaults use the services in `di`.
    struct Steps {
        std::function<bool()> isPaired;
        std::function<Task<void>()> stopListen;
        std::function<Task<void>()> sendConnect;
        std::function<Task<void>(QString reason)> subscribe;
        std::function<void(bool)> setReconnectInProgress;
        // The broker listener has a consumer that is up.
        std::function<bool()> isListening;
    };
    static Steps defaultSteps();

    ServiceReconnectManager() : ServiceReconnectManager(defaultSteps()) {}
    explicit ServiceReconnectManager(Steps steps);
    ~ServiceReconnectManager() override;
    ServiceReconnectManager(const ServiceReconnectManager&) = delete;
    ServiceReconnectManager& operator=(const ServiceReconnectManager&) = delete;

    void requestFullReconnect(const QString& reason);
    Task<void> runFullReconnect(const QString& reason) override;
    void cancelPending() override;
    void onDispose();

    // Retry delay after the n-th failure in a row: 2^n s, at most 60 s.
    static std::chrono::seconds retryDelay(int failures);

    bool disposed = false;
    bool isRunning = false;
    bool repeatQueued = false;
    int attempt = 0;
    std::optional<Clock::Timer> debounceTimer;
    std::optional<Clock::Timer> retryTimer;
    std::optional<QString> pendingReason;

private:
    Task<void> runStep(std::function<Task<void>()> action, QString reason, QString stepName);
    void scheduleRetry(const QString& reason);

    Steps steps_;
    Lifetime lifetime_;
};
