#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/amqp/amqp_types.h"
#include "support/utils/async.h"

// A failure reported by the broker client, with its role.
class AmqpException : public std::runtime_error {
public:
    explicit AmqpException(AmqpError error)
        : std::runtime_error(error.toString().toStdString()), error_(std::move(error)) {}
    const AmqpError& error() const { return error_; }

private:
    AmqpError error_;
};

// What the listener needs of a broker client. Failures are thrown as AmqpException.
class RabbitClient {
public:
    virtual ~RabbitClient() = default;
    // Losses of the open connection (and channel closes outside a request).
    virtual void setErrorListener(std::function<void(const AmqpError&)> listener) = 0;
    // Connects on the first request and opens a channel; returns the channel's number.
    virtual Task<int> openChannel() = 0;
    virtual Task<void> declareQueuePassive(QString queue) = 0;
    // Completes once the consumer is registered.
    virtual Task<void> consume(QString queue, QString consumerTag, AmqpConsumerHandlers handlers) = 0;
    // Every request still waiting then fails (later, from the event loop): nobody awaits a closed client.
    virtual void close() = 0;
};

// The broker connection: one client at a time for the whole process. A session number tells a
// channel or an error of a closed connection from one of the current connection.
class AmqpService {
public:
    using ClientFactory = std::function<std::shared_ptr<RabbitClient>(const AmqpSettings&)>;

    // Replaces the client: a new connection name from `name`, a new session, a new client.
    AmqpService(AmqpSettings settings, const QString& name);

    // Opens the channel (the client connects on this first request).
    static Task<void> connect();
    // Closes channel and client; never fails.
    static Task<void> close();
    // The client; a logic_error "AMQP client не инициализирован" when none exists.
    static std::shared_ptr<RabbitClient> getClient();
    static std::shared_ptr<RabbitClient> client();
    static std::optional<int> channel();
    static void setChannel(int channel);
    static int session();

    static void setCallbacks(std::function<void()> connected, std::function<void()> disconnected,
                             std::function<void(std::exception_ptr)> error);

    // Tests put a scripted client here; nullptr restores the real one.
    static void setClientFactory(ClientFactory factory);

    // "<8 random characters>_<name>".
    static QString randomConnectionName(const QString& name);
    static QString randomString(int length);

    static void handleError(std::exception_ptr error, int session);

    static QString hashText(const void* pointer);
};
