#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>

#include "app/models/connect.h"
#include "app/models/rabbit_message.h"
#include "app/services/broker_listener.h"
#include "platform/amqp/amqp_types.h"
#include "support/libs/json_models/json_document.h"
#include "support/utils/async.h"
#include "support/utils/lifetime.h"

// The only reader of the display's broker queue: starts and stops the connection, consumes the queue
// and hands each accepted app context to ServiceAppContext.
class ServiceRabbit : public BrokerListener {
public:
    static constexpr std::chrono::milliseconds startLimit{45000};
    static constexpr std::chrono::milliseconds connectedPause{2000};
    // Creation times this far ahead of the clock are not trusted.
    static constexpr std::chrono::seconds futureTolerance{300};
    // Contexts older than the last applied one by more than this are dropped.
    static constexpr std::chrono::seconds reorderTolerance{10};
    static constexpr quint16 defaultPort = 5672;

    ServiceRabbit() = default;
    ~ServiceRabbit() override;
    ServiceRabbit(const ServiceRabbit&) = delete;
    ServiceRabbit& operator=(const ServiceRabbit&) = delete;

    Task<void> startListen(const RabbitMQConfig& config) override;
    Task<void> stopListen(bool suppressReconnect = false) override;

    Task<void> onConnected();
    void onDisconnected();
    void onError(std::exception_ptr error);
    void onMessage(const QByteArray& body);
    void requestFullReconnect(const QString& reason);
    // A consumer of the current generation is registered and has neither ended nor failed.
    bool hasActiveConsumer() const;
    Task<void> onDispose();

    // The broker settings of one start.
    static AmqpSettings connectionSettings(const RabbitMQConfig& config);
    // "<own terminal id>-<component key>".
    static QString queueName();

    bool isConnected = false;
    std::optional<Instant> prevCreatedAt;
    bool amqpStarted = false;
    bool reconnectInProgress = false;
    std::uint64_t generation = 0;
    bool disposed = false;
    std::optional<Future<void>> startInFlight;

private:
    Task<void> startListenImpl(RabbitMQConfig config);
    Task<void> completeWhenConnected(Completer<void> outcome, std::uint64_t startGeneration);
    void handleMessage(const QByteArray& body);
    void ignore(const QString& reason);

    std::optional<std::uint64_t> activeConsumer_;  // generation of the consumer that is still up
    JsonDocument document_;                        // reused: its buffers fit the last message
    Lifetime lifetime_;
};
