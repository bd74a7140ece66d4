#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <exception>
#include <optional>

#include "app/models/connect.h"
#include "app/models/tasks.h"
#include "support/utils/async.h"
#include "support/utils/clock.h"
#include "support/utils/lifetime.h"

// The display's own terminal id, connect, the subscription and its timer, the terminal settings.
class ServiceTerminals {
public:
    static inline const QString keyTerminalId = QStringLiteral("ServiceTerminals.keyTerminalId");
    static inline const QString sourceManual = QStringLiteral("ручной");
    static inline const QString sourceTimer = QStringLiteral("таймер");

    ServiceTerminals() = default;
    ~ServiceTerminals();
    ServiceTerminals(const ServiceTerminals&) = delete;
    ServiceTerminals& operator=(const ServiceTerminals&) = delete;

    // Loads the own terminal id, or makes one (UUID v4) and stores it.
    Task<void> init();

    // The connect answer once the broker listener is up.
    Task<ConnectResponse> sendConnect(bool isShowDefaultErrors = true, bool withProgressDialog = false);
    // The confirmed task; none without a pairing payload. Fails with the creation's error or
    // FailedSubscribeError.
    Task<std::optional<TaskResponse>> sendSubscribe(bool isShowDefaultErrors = true,
                                                    bool restartTimerOnSuccess = true,
                                                    QString source = sourceManual);
    void startSubscriptionTimer();
    void updateConfig(const TerminalConfigData& data);
    QString getSettingsPin() const;
    Task<void> reconnectAll();
    void clear();

    // Connect attributes in their fixed order; empty values left out (but the first).
    Task<QList<Attribute>> buildConnectAttributes();

    QString localTerminalId;
    std::optional<ConnectResponse> connectData;
    std::optional<Clock::WallTime> lastSubscribedAt;
    std::optional<Clock::WallTime> firstTimerErrorAt;
    bool isErrorPopupShown = false;

    bool isSubscriptionTimerRunning() const { return subscriptionTimer_.has_value(); }

private:
    void setData(std::optional<ConnectResponse> response);
    Task<TaskResponse> createSubscribeTask(QString deviceName, QString terminalId, QString componentName,
                                           bool isShowDefaultErrors);
    Task<std::optional<TaskResponse>> pollSubscribeUntilSuccess(TaskResponse created);
    Task<void> onSubscriptionTimerFire();
    void handleSubscriptionTimerError(std::exception_ptr error);
    Task<void> showSubscriptionErrorPopup(std::exception_ptr error);
    void scheduleCheck(std::chrono::milliseconds delay);
    void cancelTimer();

    std::optional<Clock::Timer> subscriptionTimer_;
    Lifetime lifetime_;
};

// "2024-05-01T12:00:00.000+03:00" in local time, or "null".
QString isoLocalOrNull(const std::optional<Clock::WallTime>& time);
