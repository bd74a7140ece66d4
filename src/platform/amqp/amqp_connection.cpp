/*
 * Implements the UI-thread side of the AMQP connection. Each request is stored in pending_ under a
 * fresh id and handed to the worker. The worker's reports come back through the on* methods, which
 * match them by id and call the stored callbacks. Requests refused before reaching the worker, and
 * those cut off by close, go to refused_ and are called later from the event loop (at once on
 * destruction). Callbacks are moved out of the shared state before they run, and QPointer guards
 * stop the loops once a callback deletes the object.
 */
#include "platform/amqp/amqp_connection.h"

#include <QMetaObject>
#include <QPointer>

#include "platform/amqp/amqp_worker.h"

Q_LOGGING_CATEGORY(lcAmqp, "lumeno.amqp")

QString amqpErrorRoleName(AmqpErrorRole role) {
    switch (role) {
        case AmqpErrorRole::ConnectionFailed:
            return QStringLiteral("ConnectionFailed");
        case AmqpErrorRole::ConnectionError:
            return QStringLiteral("ConnectionError");
        case AmqpErrorRole::ChannelError:
            return QStringLiteral("ChannelError");
        case AmqpErrorRole::Fatal:
            return QStringLiteral("Fatal");
        case AmqpErrorRole::HeartbeatFailure:
            return QStringLiteral("HeartbeatFailure");
        case AmqpErrorRole::Other:
            break;
    }
    // Reached by Other and by any value outside the enumerators.
    return QStringLiteral("Other");
}

QString AmqpError::toString() const {
    // The code is shown only when the broker gave one: {ChannelError, 404, "NOT_FOUND"} gives
    // "ChannelError(404): NOT_FOUND", while {Other, 0, "x"} gives "Other: x".
    const QString code = replyCode != 0 ? QStringLiteral("(%1)").arg(replyCode) : QString();
    return amqpErrorRoleName(role) + code + QStringLiteral(": ") + text;
}

AmqpConnection::AmqpConnection(AmqpSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {}

namespace {

AmqpError closedError() {
    return {AmqpErrorRole::Other, 0, QStringLiteral("the connection is closed")};
}

}  // namespace

AmqpConnection::~AmqpConnection() {
    // stop() clears the worker's receiver, so the worker posts nothing more; reports already
    // queued are dropped by Qt along with the object.
    if (worker_) worker_->stop();
    state_ = State::Closed;
    // The queued deliveries die with this object: whoever still waits hears it now.
    refusePending(closedError());
    // Delivered at once, because a queued call would be dropped with the object.
    deliverRefusals();
}

quint64 AmqpConnection::enqueue(Pending pending) {
    // Ids start at 1 and only grow, so a late report for a removed id finds nothing.
    const quint64 id = nextId_++;
    pending_.emplace(id, std::move(pending));
    return id;
}

void AmqpConnection::failLater(ErrorCallback onFailed, AmqpError error) {
    refused_.push_back({std::move(onFailed), std::move(error)});
    // Queued so that the failure never runs inside the caller's own call. Each queued call drains
    // the whole deque, so later ones may find it empty.
    QMetaObject::invokeMethod(
        this, [this] { deliverRefusals(); }, Qt::QueuedConnection);
}

void AmqpConnection::refusePending(const AmqpError& error) {
    // The failure callbacks move out and the map is emptied, so they cannot be called twice; the
    // success callbacks are dropped.
    for (auto& entry : pending_) refused_.push_back({std::move(entry.second.onFailed), error});
    pending_.clear();
}

void AmqpConnection::deliverRefusals() {
    // A callback may delete this object; the guard ends the loop before refused_ is touched again.
    QPointer<AmqpConnection> guard(this);
    while (!refused_.empty()) {
        Refusal next = std::move(refused_.front());
        refused_.pop_front();
        if (next.onFailed) next.onFailed(next.error);
        if (!guard) return;
    }
}

void AmqpConnection::open(DoneCallback onOpened, ErrorCallback onFailed) {
    // Any state but Idle refuses, Closed included: one object opens once.
    if (state_ != State::Idle) {
        failLater(std::move(onFailed),
                  {AmqpErrorRole::Other, 0, QStringLiteral("the connection was already opened")});
        return;
    }
    state_ = State::Opening;
    // refusal() rejects every request in Idle, so the open always takes id 1 and is the first
    // request the worker takes.
    const quint64 id = enqueue({std::move(onOpened), std::move(onFailed), false, {}});
    // The worker keeps a raw pointer back to this object for its reports; stop() clears it.
    worker_ = std::make_shared<AmqpWorker>(settings_, this);
    // Submitted before start, so the new thread finds the open request waiting.
    worker_->submit({AmqpWorker::Request::Kind::Open, id, {}, {}});
    worker_->start();
}

namespace {

std::optional<AmqpError> refusal(AmqpConnection::State state, const std::optional<AmqpError>& lost,
                                 const std::optional<AmqpError>& channel) {
    // Idle and Closed are misuses reported as such. A lost connection is checked before a closed
    // channel. In Opening or Open with no recorded error, the request goes ahead and waits behind
    // the open.
    if (state == AmqpConnection::State::Idle) {
        return AmqpError{AmqpErrorRole::Other, 0, QStringLiteral("the connection is not opened")};
    }
    if (state == AmqpConnection::State::Closed) return closedError();
    if (lost) return lost;
    if (channel) return channel;
    return std::nullopt;
}

}  // namespace

void AmqpConnection::declareQueuePassive(const QString& queue, DoneCallback onDone, ErrorCallback onFailed) {
    if (auto error = refusal(state_, lostError_, channelError_)) {
        failLater(std::move(onFailed), *error);
        return;
    }
    const quint64 id = enqueue({std::move(onDone), std::move(onFailed), false, {}});
    worker_->submit({AmqpWorker::Request::Kind::DeclarePassive, id, queue.toUtf8(), {}});
}

void AmqpConnection::consume(const QString& queue, const QString& consumerTag, AmqpConsumerHandlers handlers,
                             DoneCallback onStarted, ErrorCallback onFailed) {
    if (auto error = refusal(state_, lostError_, channelError_)) {
        failLater(std::move(onFailed), *error);
        return;
    }
    bool starting = false;
    // A consume still waiting counts as a consumer too, so a second consume in a row is refused
    // before the worker sees it.
    for (const auto& entry : pending_) starting = starting || entry.second.startsConsumer;
    if (consumer_ || starting) {
        failLater(std::move(onFailed),
                  {AmqpErrorRole::Other, 0, QStringLiteral("the channel already has a consumer")});
        return;
    }
    // The handlers wait in the pending entry and become the consumer only when the worker reports
    // success.
    const quint64 id = enqueue({std::move(onStarted), std::move(onFailed), true, std::move(handlers)});
    worker_->submit({AmqpWorker::Request::Kind::Consume, id, queue.toUtf8(), consumerTag.toUtf8()});
}

void AmqpConnection::close() {
    // Repeated calls do nothing.
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    // The worker's receiver is cleared first, so later reports never arrive. The worker closes
    // with the broker on its own thread.
    if (worker_) worker_->stop();
    // What the worker still reports is dropped: the requests waiting for it fail instead, later (one of
    // their callers may be running this call). The consumer's handlers stay where they are: one of them
    // may be running this call.
    if (pending_.empty()) return;
    // When pending_ is empty nothing is queued here; refusals already queued by failLater still
    // arrive, since the object lives on.
    refusePending(closedError());
    QMetaObject::invokeMethod(
        this, [this] { deliverRefusals(); }, Qt::QueuedConnection);
}

void AmqpConnection::onRequestFinished(quint64 id, std::optional<AmqpError> error) {
    // Reports queued before close still arrive. They are ignored, because their requests have
    // already been refused.
    if (state_ == State::Closed) return;
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Moved out and erased before any callback runs, so a callback that makes a new request or
    // closes finds a consistent map.
    Pending request = std::move(it->second);
    pending_.erase(it);

    if (!error) {
        // The first success while Opening is the open itself, since it is the first request the
        // worker runs.
        if (state_ == State::Opening) state_ = State::Open;
        if (request.startsConsumer) consumer_ = std::move(request.handlers);
        if (request.onDone) request.onDone();
        return;
    }
    // For example, every connection attempt failed: the worker ends after reporting, so the
    // requests queued behind would never be answered.
    if (state_ == State::Opening) {
        // The open failed: nothing queued behind it will run.
        state_ = State::Lost;
        lostError_ = error;
        // Each of them hears it, even when one closes or deletes this object meanwhile.
        auto rest = std::move(pending_);
        pending_.clear();
        if (request.onFailed) request.onFailed(*error);
        for (auto& entry : rest) {
            if (entry.second.onFailed) entry.second.onFailed(*error);
        }
        return;
    }
    // A refused request, such as a passive declare of a missing queue (404), closes the channel.
    // The error is kept so that later requests fail through refusal() without reaching the worker;
    // other roles fail only this request.
    if (error->role == AmqpErrorRole::ChannelError) channelError_ = error;
    if (request.onFailed) request.onFailed(*error);
}

void AmqpConnection::onDelivered(const QByteArray& body) {
    // With no consumer yet, or no onMessage handler, the body is dropped.
    if (state_ == State::Closed || !consumer_ || !consumer_->onMessage) return;
    auto onMessage = consumer_->onMessage;  // the handler may close or delete this object
    onMessage(body);
}

void AmqpConnection::onConsumerCancelled(const QString& reason) {
    if (state_ == State::Closed || !consumer_) return;
    // The handlers are moved out and the consumer cleared before onEnd, so onEnd may call consume
    // again on the still-open channel.
    auto handlers = std::move(*consumer_);
    consumer_.reset();
    if (handlers.onEnd) handlers.onEnd(reason);
}

void AmqpConnection::onChannelLost(const AmqpError& error) {
    if (state_ == State::Closed) return;
    channelError_ = error;
    QPointer<AmqpConnection> guard(this);
    // The listener is copied first, so replacing it from inside the call leaves the running copy
    // intact.
    if (auto listener = listener_) listener(error);
    // The listener may close or delete this object; the consumer hears onError only if neither
    // happened.
    if (!guard || state_ == State::Closed || !consumer_) return;
    auto handlers = std::move(*consumer_);
    consumer_.reset();
    if (handlers.onError) handlers.onError(error);
}

void AmqpConnection::onConnectionLost(const AmqpError& error) {
    if (state_ == State::Closed) return;
    // Lost lasts until close; later requests fail with lostError_ through refusal().
    state_ = State::Lost;
    lostError_ = error;
    QPointer<AmqpConnection> guard(this);
    if (auto listener = listener_) listener(error);
    if (!guard || state_ == State::Closed) return;
    // Every waiting request fails with the same error, in id order, each callback once.
    auto rest = std::move(pending_);
    pending_.clear();
    for (auto& entry : rest) {
        if (entry.second.onFailed) entry.second.onFailed(error);
    }
    // A failure callback may also close or delete the object, so the guard is checked again before
    // the consumer.
    if (!guard || state_ == State::Closed || !consumer_) return;
    auto handlers = std::move(*consumer_);
    consumer_.reset();
    if (handlers.onError) handlers.onError(error);
}
