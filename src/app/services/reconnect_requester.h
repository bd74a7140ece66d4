/*
 * Declares the two services the subscription uses to run a full reconnect and to count its
 * outcomes, and gives each a do-nothing implementation. reconnectRequester() and connectionMarks()
 * return the registered service when the container has one. Otherwise they return a new no-op
 * object on every call, so a registration made later is picked up on the next call.
 */
#pragma once

#include <QString>
#include <memory>

#include "support/app/di.h"
#include "support/utils/async.h"

// The full reconnect as the subscription needs it.
class ReconnectRequester {
public:
    virtual ~ReconnectRequester() = default;
    virtual Task<void> runFullReconnect(const QString& reason) = 0;
    virtual void cancelPending() = 0;
};

// Counts the subscription's outcomes for the connection statistics.
class ConnectionMarks {
public:
    virtual ~ConnectionMarks() = default;
    virtual void markSubscribeError(const QString& error, const QString& source) = 0;
    virtual void markSubscribeSuccess(const QString& source) = 0;
};

// Stand-ins while the real services are not registered: nothing happens.
class NoReconnectRequester : public ReconnectRequester {
public:
    // Completes at once without reconnecting, so a caller that awaits it goes straight on.
    Task<void> runFullReconnect(const QString&) override { co_return; }
    void cancelPending() override {}
};

class NoConnectionMarks : public ConnectionMarks {
public:
    void markSubscribeError(const QString&, const QString&) override {}
    void markSubscribeSuccess(const QString&) override {}
};

// Checks the container on every call. Without a registration it builds a fresh no-op object each
// time instead of keeping one.
inline std::shared_ptr<ReconnectRequester> reconnectRequester() {
    if (di.isRegistered<ReconnectRequester>()) return di.get<ReconnectRequester>();
    return std::make_shared<NoReconnectRequester>();
}

inline std::shared_ptr<ConnectionMarks> connectionMarks() {
    if (di.isRegistered<ConnectionMarks>()) return di.get<ConnectionMarks>();
    return std::make_shared<NoConnectionMarks>();
}
