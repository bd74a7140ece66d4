#pragma once

#include <amqp.h>

#include <QByteArray>
#include <QString>

class RabbitBroker;

// A plain blocking publisher on a rabbitmq-c connection of its own, for benchmarks that time a publish:
// no process is started per message. Failures end the program with a message.
class AmqpPublisher {
public:
    explicit AmqpPublisher(const RabbitBroker& broker);
    ~AmqpPublisher();
    AmqpPublisher(const AmqpPublisher&) = delete;
    AmqpPublisher& operator=(const AmqpPublisher&) = delete;

    // Through the default exchange, the queue as routing key.
    void publish(const QByteArray& queue, const QByteArray& body);

private:
    amqp_connection_state_t connection_;
};
