/*
 * Runs one rabbitmq-c connection on a detached thread. run() takes the requests that the UI thread
 * submits and, between them, pumps the socket for deliveries, broker frames and heartbeats. The
 * request queue and the receiver pointer are shared with the UI thread under mutex_. Every outcome
 * goes back through post(), which queues a call on the AmqpConnection's thread. The open request
 * must come first: a failed open ends the loop, and so does any loss of the connection (alive_
 * turning false). On the way out the worker closes channel and connection with the broker if they
 * are still up, then frees the library connection.
 */
#include "platform/amqp/amqp_worker.h"

#include <amqp_tcp_socket.h>

#include <QMetaObject>
#include <thread>

#include "platform/amqp/amqp_connection.h"

namespace {

// The one channel used by every request and by the consumer.
constexpr int kChannel = 1;
// The longest a pump waits for a frame before run() checks again for new requests or a stop.
constexpr std::chrono::milliseconds kPollInterval{50};
// Upper bound on the graceful close's replies, so stopping never waits the full rpcTimeout.
constexpr std::chrono::milliseconds kCloseTimeout{2000};

timeval toTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    // For example, 1500 ms becomes 1 s and 500000 µs.
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

QString text(amqp_bytes_t bytes) {
    // The library's byte strings carry a length and no terminator, so the length is passed
    // explicitly.
    return QString::fromUtf8(static_cast<const char*>(bytes.bytes), static_cast<qsizetype>(bytes.len));
}

QString statusText(int status) {
    return QString::fromUtf8(amqp_error_string2(status));
}

// Role of a library failure on an open connection.
AmqpErrorRole roleOfStatus(int status) {
    switch (status) {
        case AMQP_STATUS_HEARTBEAT_TIMEOUT:
            return AmqpErrorRole::HeartbeatFailure;
        case AMQP_STATUS_CONNECTION_CLOSED:
        case AMQP_STATUS_SOCKET_ERROR:
        case AMQP_STATUS_SOCKET_CLOSED:
        case AMQP_STATUS_TCP_ERROR:
        case AMQP_STATUS_SSL_ERROR:
            return AmqpErrorRole::ConnectionError;
        case AMQP_STATUS_NO_MEMORY:
        case AMQP_STATUS_BAD_AMQP_DATA:
        case AMQP_STATUS_UNKNOWN_CLASS:
        case AMQP_STATUS_UNKNOWN_METHOD:
        case AMQP_STATUS_INCOMPATIBLE_AMQP_VERSION:
        case AMQP_STATUS_TABLE_TOO_BIG:
        case AMQP_STATUS_WRONG_METHOD:
        case AMQP_STATUS_UNEXPECTED_STATE:
            return AmqpErrorRole::Fatal;
        default:
            return AmqpErrorRole::Other;  // a request that timed out among them: the connection is unusable
    }
}

// A connection closed by the broker: 5xx codes are protocol faults, the rest (320 forced) losses.
AmqpErrorRole roleOfConnectionClose(int code) {
    // For example, 320 becomes ConnectionError and 530 becomes Fatal.
    return code >= 500 ? AmqpErrorRole::Fatal : AmqpErrorRole::ConnectionError;
}

amqp_table_entry_t boolEntry(const char* key, bool value) {
    amqp_table_entry_t entry{};
    // The key points at the literal's storage, which outlives the table.
    entry.key = amqp_cstring_bytes(key);
    entry.value.kind = AMQP_FIELD_KIND_BOOLEAN;
    entry.value.value.boolean = value ? 1 : 0;
    return entry;
}

}  // namespace

// receiver_ is the connection that posts go to until stop() clears it.
AmqpWorker::AmqpWorker(AmqpSettings settings, AmqpConnection* receiver)
    : settings_(std::move(settings)), receiver_(receiver) {}

AmqpWorker::~AmqpWorker() {
    destroyConnection();
}

void AmqpWorker::start() {
    // The thread holds its own shared_ptr, so the worker lives until run() returns even after the
    // connection drops its pointer. The thread is detached and never joined.
    std::thread([self = shared_from_this()] { self->run(); }).detach();
}

void AmqpWorker::submit(Request request) {
    std::lock_guard lock(mutex_);
    // Requests only queue here; run() takes them in order, one at a time.
    requests_.push_back(std::move(request));
}

void AmqpWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        // Cleared under the mutex that post() holds, so once stop() returns no new report is
        // queued.
        receiver_ = nullptr;
    }
    // The flag ends run()'s loop and the sleeps; a blocking library call already in progress
    // finishes first.
    stopping_ = true;
}

bool AmqpWorker::takeRequest(Request& request) {
    std::lock_guard lock(mutex_);
    if (requests_.empty()) return false;
    request = std::move(requests_.front());
    requests_.pop_front();
    return true;
}

void AmqpWorker::post(std::function<void(AmqpConnection*)> report) {
    std::lock_guard lock(mutex_);
    // Reports after stop() are dropped. The invocation is queued while the mutex is held, so
    // stop() cannot clear receiver_ in between.
    if (!receiver_) return;
    AmqpConnection* receiver = receiver_;
    QMetaObject::invokeMethod(
        receiver, [receiver, report = std::move(report)] { report(receiver); }, Qt::QueuedConnection);
}

void AmqpWorker::run() {
    bool ended = false;
    Request request;
    while (!stopping() && !ended) {
        if (takeRequest(request)) {
            if (request.kind == Request::Kind::Open) {
                AmqpError error;
                // Blocks through every attempt; a stop ends the attempts early.
                const bool opened = connectWithAttempts(error);
                finish(request, opened ? std::nullopt : std::optional<AmqpError>(error));
                // A failed open ends the worker; its report lets the connection fail everything
                // queued behind it.
                ended = !opened;
            } else {
                handle(request);
            }
        } else if (alive_) {
            // With no request waiting, the socket is read for up to 50 ms, so new requests are
            // picked up within about that long.
            if (consuming_) {
                pumpConsumer();
            } else {
                pumpIdle();
            }
        } else {
            // No connection yet, for example before the open request is taken: the queue is polled
            // every 50 ms.
            sleepUnlessStopped(kPollInterval);
        }
        // A connection that existed and died, through lose() or a failed reply, ends the loop.
        // Before the open, conn_ is null, so the waiting goes on.
        ended = ended || (conn_ != nullptr && !alive_);
    }
    // Only a live connection is closed with the broker; a lost one is just freed.
    if (alive_) closeGracefully();
    destroyConnection();
    qCDebug(lcAmqp) << "worker ended" << settings_.connectionName;
}

bool AmqpWorker::connectWithAttempts(AmqpError& error) {
    // At least one attempt, even when the setting is zero or negative.
    const int attempts = std::max(1, settings_.connectionAttempts);
    AmqpError last;
    for (int attempt = 1; attempt <= attempts && !stopping(); ++attempt) {
        // The log line names host, vhost, user and connection name, never the password.
        qCInfo(lcAmqp).noquote() << QStringLiteral(
                                        "connecting to %1:%2 vhost[%3] user[%4] name[%5] attempt %6/%7")
                                        .arg(settings_.host)
                                        .arg(settings_.port)
                                        .arg(settings_.virtualHost, settings_.user, settings_.connectionName)
                                        .arg(attempt)
                                        .arg(attempts);
        if (connectOnce(last)) return true;
        qCWarning(lcAmqp).noquote() << "connection attempt" << attempt << "failed:" << last.text;
        // No delay after the last attempt.
        if (attempt < attempts) sleepUnlessStopped(settings_.attemptDelay);
    }
    // For example, five refused connects give ConnectionFailed with the last attempt's text and
    // reply code.
    error = AmqpError{AmqpErrorRole::ConnectionFailed, last.replyCode,
                      QStringLiteral("connection to %1:%2 failed after %3 attempts: %4")
                          .arg(settings_.host)
                          .arg(settings_.port)
                          .arg(attempts)
                          .arg(last.text)};
    return false;
}

bool AmqpWorker::connectOnce(AmqpError& error) {
    // Each attempt starts with a fresh library connection, and a failed one is destroyed before
    // the next.
    conn_ = amqp_new_connection();
    amqp_socket_t* socket = conn_ ? amqp_tcp_socket_new(conn_) : nullptr;
    if (!socket) {
        error = {AmqpErrorRole::ConnectionFailed, 0, QStringLiteral("cannot create a connection")};
        destroyConnection();
        return false;
    }
    timeval attemptTimeout = toTimeval(settings_.attemptTimeout);
    const QByteArray host = settings_.host.toUtf8();
    // The timeout bounds only the socket open; the handshake gets the same value separately below.
    const int status = amqp_socket_open_noblock(socket, host.constData(), settings_.port, &attemptTimeout);
    if (status != AMQP_STATUS_OK) {
        error = {AmqpErrorRole::ConnectionFailed, 0, statusText(status)};
        destroyConnection();
        return false;
    }
    amqp_set_handshake_timeout(conn_, &attemptTimeout);
    timeval rpcTimeout = toTimeval(settings_.rpcTimeout);
    // The rpc timeout applies to every later synchronous call on this connection, the channel open
    // included.
    amqp_set_rpc_timeout(conn_, &rpcTimeout);

    // consumer_cancel_notify makes the broker tell us when our queue goes away.
    amqp_table_entry_t capabilities[] = {boolEntry("consumer_cancel_notify", true),
                                         boolEntry("authentication_failure_close", true)};
    const QByteArray name = settings_.connectionName.toUtf8();
    // The properties point into name and capabilities on this stack frame; both outlive the login
    // call that reads them.
    amqp_table_entry_t properties[2]{};
    properties[0].key = amqp_cstring_bytes("connection_name");
    properties[0].value.kind = AMQP_FIELD_KIND_UTF8;
    properties[0].value.value.bytes =
        amqp_bytes_t{static_cast<size_t>(name.size()), const_cast<char*>(name.data())};
    properties[1].key = amqp_cstring_bytes("capabilities");
    properties[1].value.kind = AMQP_FIELD_KIND_TABLE;
    properties[1].value.value.table = amqp_table_t{2, capabilities};
    amqp_table_t clientProperties{2, properties};

    const QByteArray vhost = settings_.virtualHost.toUtf8();
    const QByteArray user = settings_.user.toUtf8();
    QByteArray password = settings_.password.toUtf8();
    amqp_rpc_reply_t reply = amqp_login_with_properties(
        conn_, vhost.constData(), settings_.channelMax, settings_.frameMax, settings_.heartbeatSeconds,
        &clientProperties, AMQP_SASL_METHOD_PLAIN, user.constData(), password.constData());
    // This UTF-8 copy is zeroed right after the login that reads it.
    password.fill('\0');
    // With handshake set, every failure except a channel close becomes ConnectionFailed, so the
    // attempt loop retries it.
    if (!checkReply(reply, true, error)) {
        destroyConnection();
        return false;
    }
    // From here the connection counts as alive; a failing channel open is still a failed attempt
    // and destroys it.
    alive_ = true;
    amqp_channel_open(conn_, kChannel);
    if (!checkReply(amqp_get_rpc_reply(conn_), true, error)) {
        destroyConnection();
        return false;
    }
    channelOpen_ = true;
    qCInfo(lcAmqp).noquote() << "connected" << settings_.connectionName << "heartbeat"
                             << amqp_get_heartbeat(conn_) << "s, frame max" << amqp_get_frame_max(conn_);
    return true;
}

// Turns a library reply into an AmqpError and keeps the flags in step. A channel close clears only
// the channel and consumer flags. A missing reply, a library error, a connection close or an
// unknown method marks the connection dead.
bool AmqpWorker::checkReply(amqp_rpc_reply_t reply, bool handshake, AmqpError& error) {
    switch (reply.reply_type) {
        case AMQP_RESPONSE_NORMAL:
            return true;
        case AMQP_RESPONSE_NONE:
            error = {handshake ? AmqpErrorRole::ConnectionFailed : AmqpErrorRole::Fatal, 0,
                     QStringLiteral("missing reply")};
            alive_ = false;
            return false;
        case AMQP_RESPONSE_LIBRARY_EXCEPTION:
            error = {handshake ? AmqpErrorRole::ConnectionFailed : roleOfStatus(reply.library_error), 0,
                     statusText(reply.library_error)};
            alive_ = false;
            return false;
        case AMQP_RESPONSE_SERVER_EXCEPTION:
            break;
    }
    if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        const auto* close = static_cast<const amqp_channel_close_t*>(reply.reply.decoded);
        amqp_channel_close_ok_t ok{};
        // The broker expects close-ok for the channel; the connection itself stays up.
        amqp_send_method(conn_, kChannel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        channelOpen_ = false;
        consuming_ = false;
        error = {AmqpErrorRole::ChannelError, close->reply_code, text(close->reply_text)};
        return false;
    }
    if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        const auto* close = static_cast<const amqp_connection_close_t*>(reply.reply.decoded);
        amqp_connection_close_ok_t ok{};
        // Close-ok goes on channel 0, the connection's own channel.
        amqp_send_method(conn_, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        const AmqpErrorRole role =
            handshake ? AmqpErrorRole::ConnectionFailed : roleOfConnectionClose(close->reply_code);
        error = {role, close->reply_code, text(close->reply_text)};
        alive_ = false;
        return false;
    }
    // Any other server method here is unexpected and ends the connection.
    error = {AmqpErrorRole::Fatal, 0,
             QStringLiteral("unexpected reply method 0x%1").arg(reply.reply.id, 0, 16)};
    alive_ = false;
    return false;
}

void AmqpWorker::handle(const Request& request) {
    if (!alive_) return;  // the connection is gone; the receiver fails what is left
    // Once the broker has closed the channel, every request fails as a ChannelError without a
    // round trip; nothing reopens it.
    if (!channelOpen_) {
        finish(request, AmqpError{AmqpErrorRole::ChannelError, 0, QStringLiteral("the channel is closed")});
        return;
    }
    AmqpError error;
    bool ok = false;
    if (request.kind == Request::Kind::DeclarePassive) {
        const amqp_bytes_t queue{static_cast<size_t>(request.queue.size()),
                                 const_cast<char*>(request.queue.data())};
        amqp_queue_declare(conn_, kChannel, queue, /*passive*/ 1, /*durable*/ 1, /*exclusive*/ 0,
                           /*auto_delete*/ 1, amqp_empty_table);
        // A missing queue is answered with a channel close (404), which checkReply turns into a
        // ChannelError while the connection stays alive.
        ok = checkReply(amqp_get_rpc_reply(conn_), false, error);
    } else {
        if (consuming_) {
            // Refused without asking the broker, the same rule the connection checks before
            // submitting.
            finish(request,
                   AmqpError{AmqpErrorRole::Other, 0, QStringLiteral("the channel already has a consumer")});
            return;
        }
        const amqp_bytes_t queue{static_cast<size_t>(request.queue.size()),
                                 const_cast<char*>(request.queue.data())};
        const amqp_bytes_t tag{static_cast<size_t>(request.consumerTag.size()),
                               const_cast<char*>(request.consumerTag.data())};
        // With no_ack set, deliveries count as acknowledged when sent, so nothing is acknowledged
        // later.
        amqp_basic_consume(conn_, kChannel, queue, tag, /*no_local*/ 0, /*no_ack*/ 1, /*exclusive*/ 0,
                           amqp_empty_table);
        ok = checkReply(amqp_get_rpc_reply(conn_), false, error);
        // From here run() pumps deliveries instead of idle frames.
        consuming_ = ok;
    }
    if (ok) {
        finish(request, std::nullopt);
        return;
    }
    qCWarning(lcAmqp).noquote() << "request on" << request.queue << "failed:" << error.toString();
    finish(request, error);
    // A failure that killed the connection is reported twice: as this request's error and as a
    // loss, so the listener and the other waiting requests hear it too.
    if (!alive_) lose(error);
}

void AmqpWorker::finish(const Request& request, std::optional<AmqpError> error) {
    const quint64 id = request.id;
    // The error is copied into the report; the request stays with the worker.
    post([id, error = std::move(error)](AmqpConnection* connection) {
        connection->onRequestFinished(id, error);
    });
}

void AmqpWorker::pumpConsumer() {
    // Lets the library reuse the previous message's memory before the next read.
    amqp_maybe_release_buffers(conn_);
    amqp_envelope_t envelope{};
    timeval timeout = toTimeval(kPollInterval);
    // Waits at most 50 ms, so run() notices new requests and a stop in time.
    const amqp_rpc_reply_t reply = amqp_consume_message(conn_, &envelope, &timeout, 0);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) {
        // The envelope's memory belongs to the connection: copy the body out before it goes.
        QByteArray body(static_cast<const char*>(envelope.message.body.bytes),
                        static_cast<qsizetype>(envelope.message.body.len));
        amqp_destroy_envelope(&envelope);
        post([body = std::move(body)](AmqpConnection* connection) { connection->onDelivered(body); });
        return;
    }
    if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
        // Nothing arrived within 50 ms: normal, not an error.
        if (reply.library_error == AMQP_STATUS_TIMEOUT) return;
        if (reply.library_error == AMQP_STATUS_UNEXPECTED_STATE) {
            // A frame other than a delivery came first; it waits at the head of the queue.
            amqp_frame_t frame{};
            // Waits up to the rpc timeout for that frame, 10000 ms by default.
            timeval wait = toTimeval(settings_.rpcTimeout);
            const int status = amqp_simple_wait_frame_noblock(conn_, &frame, &wait);
            if (status != AMQP_STATUS_OK) {
                lose({roleOfStatus(status), 0, statusText(status)});
                return;
            }
            handleFrame(frame);
            return;
        }
        lose({roleOfStatus(reply.library_error), 0, statusText(reply.library_error)});
        return;
    }
    // A server exception or a missing reply outside a request is treated as fatal.
    lose({AmqpErrorRole::Fatal, 0, QStringLiteral("unexpected reply while consuming")});
}

void AmqpWorker::pumpIdle() {
    amqp_maybe_release_buffers(conn_);
    amqp_frame_t frame{};
    timeval timeout = toTimeval(kPollInterval);
    // Reading also sends and checks heartbeats while nothing is consumed.
    const int status = amqp_simple_wait_frame_noblock(conn_, &frame, &timeout);
    // A timeout only means that no frame came within 50 ms.
    if (status == AMQP_STATUS_TIMEOUT) return;
    if (status != AMQP_STATUS_OK) {
        lose({roleOfStatus(status), 0, statusText(status)});
        return;
    }
    handleFrame(frame);
}

void AmqpWorker::handleFrame(const amqp_frame_t& frame) {
    if (frame.frame_type != AMQP_FRAME_METHOD) return;  // a stray header or body: nothing waits for it
    switch (frame.payload.method.id) {
        case AMQP_BASIC_CANCEL_METHOD: {
            const auto* cancel = static_cast<const amqp_basic_cancel_t*>(frame.payload.method.decoded);
            // Without nowait the broker expects cancel-ok back.
            if (!cancel->nowait) {
                amqp_basic_cancel_ok_t ok{cancel->consumer_tag};
                amqp_send_method(conn_, frame.channel, AMQP_BASIC_CANCEL_OK_METHOD, &ok);
            }
            // The worker drops back to pumpIdle; the connection and the channel stay open.
            consuming_ = false;
            const QString reason = QStringLiteral("the broker cancelled consumer %1 (its queue is gone)")
                                       .arg(text(cancel->consumer_tag));
            qCInfo(lcAmqp).noquote() << reason;
            post([reason](AmqpConnection* connection) { connection->onConsumerCancelled(reason); });
            return;
        }
        case AMQP_CHANNEL_CLOSE_METHOD: {
            const auto* close = static_cast<const amqp_channel_close_t*>(frame.payload.method.decoded);
            amqp_channel_close_ok_t ok{};
            // Acknowledged so the broker completes the close; the connection stays alive, but
            // every later request fails.
            amqp_send_method(conn_, frame.channel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
            channelOpen_ = false;
            consuming_ = false;
            const AmqpError error{AmqpErrorRole::ChannelError, close->reply_code, text(close->reply_text)};
            qCWarning(lcAmqp).noquote() << "channel closed by the broker:" << error.toString();
            post([error](AmqpConnection* connection) { connection->onChannelLost(error); });
            return;
        }
        case AMQP_CONNECTION_CLOSE_METHOD: {
            const auto* close = static_cast<const amqp_connection_close_t*>(frame.payload.method.decoded);
            amqp_connection_close_ok_t ok{};
            amqp_send_method(conn_, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
            // The loss ends the run loop at its next check.
            lose({roleOfConnectionClose(close->reply_code), close->reply_code, text(close->reply_text)});
            return;
        }
        default:
            return;  // returns, acks, flow: nothing is published on this connection
    }
}

void AmqpWorker::lose(AmqpError error) {
    // Marks everything down so that run() exits after this pass. The posted onConnectionLost fails
    // the waiting requests on the UI side.
    alive_ = false;
    channelOpen_ = false;
    consuming_ = false;
    qCWarning(lcAmqp).noquote() << "connection lost" << settings_.connectionName << error.toString();
    post([error = std::move(error)](AmqpConnection* connection) { connection->onConnectionLost(error); });
}

void AmqpWorker::closeGracefully() {
    // For example, an rpcTimeout of 10000 ms gives 2000 ms, so each of the two closes waits at
    // most 2 s.
    timeval timeout = toTimeval(std::min(settings_.rpcTimeout, kCloseTimeout));
    amqp_set_rpc_timeout(conn_, &timeout);
    if (channelOpen_) {
        const amqp_rpc_reply_t reply = amqp_channel_close(conn_, kChannel, AMQP_REPLY_SUCCESS);
        // Failures are only logged, since the connection is freed either way.
        if (reply.reply_type != AMQP_RESPONSE_NORMAL) qCDebug(lcAmqp) << "channel close failed";
        channelOpen_ = false;
    }
    const amqp_rpc_reply_t reply = amqp_connection_close(conn_, AMQP_REPLY_SUCCESS);
    if (reply.reply_type != AMQP_RESPONSE_NORMAL) qCDebug(lcAmqp) << "connection close failed";
    alive_ = false;
    qCInfo(lcAmqp).noquote() << "closed" << settings_.connectionName;
}

void AmqpWorker::destroyConnection() {
    // Frees the library connection once and resets every flag; called after failed attempts, at
    // the end of run() and in the destructor.
    if (!conn_) return;
    amqp_destroy_connection(conn_);
    conn_ = nullptr;
    alive_ = false;
    channelOpen_ = false;
    consuming_ = false;
}

void AmqpWorker::sleepUnlessStopped(std::chrono::milliseconds delay) {
    // Sleeps in steps of at most 20 ms, so a stop ends the wait within about that long; a 1500 ms
    // delay takes about 75 steps.
    const auto until = std::chrono::steady_clock::now() + delay;
    while (!stopping()) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0)) return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(20)));
    }
}
