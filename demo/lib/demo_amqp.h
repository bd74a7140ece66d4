#pragma once

#include <amqp.h>

#include <QByteArray>
#include <QString>

#include "lib/broker_address.h"

// A blocking AMQP 0-9-1 connection with one channel for the demo's own side of the broker: the back end
// declares the display's queue, the point of sale publishes to it. Loopback only, so the calls are short.
class DemoAmqp {
public:
    DemoAmqp() = default;
    ~DemoAmqp();
    DemoAmqp(const DemoAmqp&) = delete;
    DemoAmqp& operator=(const DemoAmqp&) = delete;

    bool open(const BrokerAddress& address, QString* error);
    bool isOpen() const { return open_; }
    // A durable queue that outlives its consumers, as the display expects to find it.
    bool declareQueue(const QString& queue, QString* error);
    // Through the default exchange, the queue as routing key.
    bool publish(const QString& queue, const QByteArray& body, QString* error);
    void close();

private:
    bool check(const char* what, QString* error);
    void drop();  // without the closing handshake

    amqp_connection_state_t connection_ = nullptr;
    bool open_ = false;
};
