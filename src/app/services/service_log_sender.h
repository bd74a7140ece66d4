#pragma once

#include <QLoggingCategory>
#include <QString>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "support/libs/json_models/json_serializable_model.h"
#include "support/libs/logger/log_output.h"
#include "support/utils/async.h"
#include "support/utils/clock.h"
#include "support/utils/lifetime.h"

class HttpClient;

// The log sender's own trouble goes here, never through the logger it is fed by.
Q_DECLARE_LOGGING_CATEGORY(lcLogSender)

// Keeps every log event in a bounded buffer and pushes the buffer to the log store every 5 minutes.
// Events are shared so that a push can remove exactly the events it sent, by identity, while new
// ones keep arriving.
class ServiceLogSender {
public:
    using Event = std::shared_ptr<const KeptLogEntry>;

    static constexpr size_t maxBufferSize = 1001;
    static constexpr std::chrono::seconds sendPeriod{300};
    static constexpr std::chrono::seconds maxEventAge{86400};
    static inline const QString pushPath = QStringLiteral("/loki/api/v1/push/mobile");
    static constexpr int defaultPort = 8080;

    ServiceLogSender() = default;
    ~ServiceLogSender();
    ServiceLogSender(const ServiceLogSender&) = delete;
    ServiceLogSender& operator=(const ServiceLogSender&) = delete;

    // Drops the oldest events while the buffer is full, then appends. Never logs.
    void addLog(const OutputEntry& event);

    // Arms the push timer; the home screen calls it when it starts.
    void init();
    // Replaces a pending timer by one that pushes in 300 s. Without a log store address nothing is
    // armed: there is nowhere to push to.
    void updateTimer();
    // One push attempt; never fails. Re-arms the timer when it is done.
    Task<void> sendLogs();

    // The push address from the settings ("<scheme>://<host>:8080/loki/api/v1/push/mobile", the
    // port only when the setting names none); empty when no usable address is set.
    static QString pushUrl();
    // "Basic " and base64 of "user:password" from the settings.
    static QString authorization();
    // The "X-Scope-OrgID" value of the deployment.
    static QString tenant();

    Json getBody(const std::vector<Event>& batch) const;
    Json getStream(const std::vector<Event>& batch) const;
    Json getStreamLabels() const;
    static Json logsToJson(const std::vector<Event>& batch);

    const std::deque<Event>& buffer() const { return buffer_; }
    bool isTimerArmed() const { return sendTimer_ && sendTimer_->isActive(); }

private:
    void onSuccessLogSend(const std::vector<Event>& batch);
    void onErrorLogSend(const QString& error);
    void _removeOldLogs();
    void _removeLogsOlderThanAcceptableTime(const QString& text);
    std::optional<Clock::WallTime> _parseOldestAcceptableTimestamp(const QString& text) const;
    // Drops the buffered events created before `limit`; returns how many.
    qsizetype removeBefore(Clock::WallTime limit);

    std::deque<Event> buffer_;
    std::optional<Clock::Timer> sendTimer_;
    std::shared_ptr<HttpClient> client_;
    Lifetime lifetime_;
};

// The logger output that feeds ServiceLogSender (looked up per event, so the sender may be created
// by the first event).
class LogSenderOutput : public LogOutput {
public:
    void output(const OutputEntry& entry) override;
};
