#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <chrono>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcAmqp)

// What one AMQP 0-9-1 connection is opened with. The defaults are the display's broker settings;
// the caller fills in the address, the credentials and the connection name.
struct AmqpSettings {
    QString host;
    quint16 port = 5672;
    QString virtualHost = QStringLiteral("/");
    QString user;
    QString password;        // PLAIN; never written to any message or log line
    QString connectionName;  // sent as the "connection_name" client property

    int connectionAttempts = 5;
    std::chrono::milliseconds attemptDelay{1500};
    // Bound of one attempt's socket open and, separately, of its handshake.
    std::chrono::milliseconds attemptTimeout{5000};
    // Bound of each request on an open connection (channel open, queue declare, consume, close).
    std::chrono::milliseconds rpcTimeout{10000};

    int channelMax = 0;  // 0: none requested
    int frameMax = 4096;
    int heartbeatSeconds = 5;
};

// How a failure relates to the connection.
enum class AmqpErrorRole {
    ConnectionFailed,  // the connection could not be made (after every attempt)
    ConnectionError,   // an open connection was closed by the broker or lost
    ChannelError,      // the broker closed the channel (a missing queue is one)
    Fatal,             // a protocol fault: the connection cannot go on
    HeartbeatFailure,  // the broker went silent for two heartbeat periods
    Other,             // anything else (a request that timed out, a misuse)
};

QString amqpErrorRoleName(AmqpErrorRole role);

struct AmqpError {
    AmqpErrorRole role = AmqpErrorRole::Other;
    int replyCode = 0;  // the broker's reply code, 0 when the broker gave none
    QString text;

    // "ChannelError(404): NOT_FOUND - no queue ..." (never holds a password)
    QString toString() const;
};

struct AmqpConsumerHandlers {
    // Each delivered body, in delivery order.
    std::function<void(const QByteArray& body)> onMessage;
    // The broker cancelled the consumer (its queue was deleted); the connection stays open.
    std::function<void(const QString& reason)> onEnd;
    // The channel or the connection was lost while consuming.
    std::function<void(const AmqpError& error)> onError;
};
