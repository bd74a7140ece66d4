#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/amqp/amqp_types.h"

class AmqpWorker;

// One AMQP 0-9-1 connection with one channel, used from the thread this object lives on (the UI thread).
//
// A worker thread owns the rabbitmq-c connection, which is not thread-safe, and does every blocking call;
// each outcome comes back to this object's thread through its event queue, in the order the worker saw
// it. Requests made while `open` is still running wait behind it; requests run one at a time, in order.
//
// Who hears a failure:
// - the callback of the request that it ends (open, declareQueuePassive, consume);
// - the error listener, for every loss of the open connection (ConnectionError, Fatal, HeartbeatFailure,
//   Other for a request that timed out) and for a channel that the broker closed outside a request.
//   A failed `open` (ConnectionFailed) and a refused request (ChannelError) reach only their callback;
// - the consumer's onError, when the channel or the connection is lost while it consumes.
// Every request's callback is called exactly once, so that nobody waits for it forever: one that has not
// finished when the object is closed fails with Other "the connection is closed", from the event loop (on
// destruction at once). Apart from these, nothing is called after `close()` or destruction, whatever the
// worker still reports.
// One object is one connection: it is opened once; a new connection is a new object.
class AmqpConnection : public QObject {
    Q_OBJECT

public:
    using DoneCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const AmqpError& error)>;

    enum class State { Idle, Opening, Open, Lost, Closed };

    explicit AmqpConnection(AmqpSettings settings, QObject* parent = nullptr);
    // Closes like close(): never waits for the broker.
    ~AmqpConnection() override;

    State state() const { return state_; }
    const QString& connectionName() const { return settings_.connectionName; }

    void setErrorListener(ErrorCallback listener) { listener_ = std::move(listener); }

    // Connects (every attempt of the settings) and opens the channel. Only the first call does anything;
    // a later one fails with Other.
    void open(DoneCallback onOpened, ErrorCallback onFailed);

    // Declares a queue that must already exist (passive; durable and auto-delete flags set, no arguments).
    void declareQueuePassive(const QString& queue, DoneCallback onDone, ErrorCallback onFailed);

    // Starts the one consumer of the channel without acknowledgements (the broker treats every delivery
    // as acknowledged). onStarted comes before the first message.
    void consume(const QString& queue, const QString& consumerTag, AmqpConsumerHandlers handlers,
                 DoneCallback onStarted, ErrorCallback onFailed);

    // Returns at once; the worker closes channel and connection with the broker and then ends. Requests
    // still waiting fail with Other, from the event loop.
    void close();

private:
    friend class AmqpWorker;

    struct Pending {
        DoneCallback onDone;
        ErrorCallback onFailed;
        bool startsConsumer = false;
        AmqpConsumerHandlers handlers;
    };

    struct Refusal {
        ErrorCallback onFailed;
        AmqpError error;
    };

    quint64 enqueue(Pending pending);
    void failLater(ErrorCallback onFailed, AmqpError error);
    // Moves every waiting request to the refusals, failing with `error`.
    void refusePending(const AmqpError& error);
    void deliverRefusals();

    // Reports of the worker, run on this object's thread.
    void onRequestFinished(quint64 id, std::optional<AmqpError> error);
    void onDelivered(const QByteArray& body);
    void onConsumerCancelled(const QString& reason);
    void onChannelLost(const AmqpError& error);
    void onConnectionLost(const AmqpError& error);

    AmqpSettings settings_;
    State state_ = State::Idle;
    std::shared_ptr<AmqpWorker> worker_;
    ErrorCallback listener_;
    std::map<quint64, Pending> pending_;
    std::deque<Refusal> refused_;  // failures not delivered yet
    quint64 nextId_ = 1;
    std::optional<AmqpConsumerHandlers> consumer_;
    std::optional<AmqpError> channelError_;  // the channel is closed: later requests fail with this
    std::optional<AmqpError> lostError_;     // the connection is gone: later requests fail with this
};
