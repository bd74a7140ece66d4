#pragma once

#include "app/models/connect.h"
#include "support/utils/async.h"

// The message-broker listener as connect needs it.
class BrokerListener {
public:
    virtual ~BrokerListener() = default;
    // Completes once the queue is being consumed; fails otherwise (within its own time limit).
    virtual Task<void> startListen(const RabbitMQConfig& config) = 0;
    // Closes the connection; `suppressReconnect` leaves the disconnection out of the statistics.
    virtual Task<void> stopListen(bool suppressReconnect = false) = 0;
};
