/*
 * Drives the C AMQP client synchronously over one connection and channel 1: open() connects with a
 * 5 s timeout, logs in with PLAIN, opens the channel and only then sets open_, which
 * declareQueue() and publish() require. Every failure goes through drop(), which destroys the
 * connection without the closing handshake and clears open_, so the caller can just call open()
 * again; close() does the polite shutdown only for a fully opened connection.
 */
#include "lib/demo_amqp.h"

#include <amqp_tcp_socket.h>

namespace {
constexpr amqp_channel_t channel = 1;

// An empty result means success, which check() relies on; for a refusal by the broker the text is
// the reason sent with its close.
QString replyText(const amqp_rpc_reply_t& reply) {
    switch (reply.reply_type) {
        case AMQP_RESPONSE_NORMAL:
            return {};
        case AMQP_RESPONSE_NONE:
            return QStringLiteral("no reply");
        case AMQP_RESPONSE_LIBRARY_EXCEPTION:
            return QString::fromUtf8(amqp_error_string2(reply.library_error));
        case AMQP_RESPONSE_SERVER_EXCEPTION:
            if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD ||
                reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
                const auto* close = static_cast<amqp_connection_close_t*>(reply.reply.decoded);
                return QString::fromUtf8(static_cast<const char*>(close->reply_text.bytes),
                                         static_cast<qsizetype>(close->reply_text.len));
            }
            return QStringLiteral("server exception");
    }
    return QStringLiteral("unknown reply");
}

// Borrows the array's storage without copying, so the QByteArray must outlive the library call
// that receives the result.
amqp_bytes_t bytesOf(const QByteArray& bytes) {
    return amqp_bytes_t{static_cast<size_t>(bytes.size()), const_cast<char*>(bytes.constData())};
}
}  // namespace

DemoAmqp::~DemoAmqp() {
    close();
}

// Reads the reply of the last RPC made on this connection, so it must follow that call directly.
bool DemoAmqp::check(const char* what, QString* error) {
    const QString text = replyText(amqp_get_rpc_reply(connection_));
    if (text.isEmpty()) return true;
    if (error) *error = QStringLiteral("%1: %2").arg(QLatin1String(what), text);
    // A refused request closes the channel or the connection: start afresh on the next call.
    drop();
    return false;
}

bool DemoAmqp::open(const BrokerAddress& address, QString* error) {
    // Closing first lets open() be called on an already open object without leaking the old
    // connection.
    close();
    connection_ = amqp_new_connection();
    amqp_socket_t* socket = amqp_tcp_socket_new(connection_);
    timeval timeout{5, 0};
    const QByteArray host = address.host.toUtf8();
    if (!socket ||
        amqp_socket_open_noblock(socket, host.constData(), address.port, &timeout) != AMQP_STATUS_OK) {
        if (error)
            *error = QStringLiteral("cannot reach the broker at %1:%2").arg(address.host).arg(address.port);
        drop();
        return false;
    }
    const QByteArray vhost = address.vhost.toUtf8();
    const QByteArray user = address.user.toUtf8();
    const QByteArray password = address.password.toUtf8();
    // In this library a channel limit of 0 means no limit and a heartbeat of 0 turns heartbeats
    // off; frames are capped at 131072 bytes (128 KiB).
    const amqp_rpc_reply_t login = amqp_login(connection_, vhost.constData(), 0, 131072, 0,
                                              AMQP_SASL_METHOD_PLAIN, user.constData(), password.constData());
    if (login.reply_type != AMQP_RESPONSE_NORMAL) {
        if (error) *error = QStringLiteral("login: ") + replyText(login);
        drop();
        return false;
    }
    amqp_channel_open(connection_, channel);
    if (!check("channel", error)) return false;
    open_ = true;
    return true;
}

bool DemoAmqp::declareQueue(const QString& queue, QString* error) {
    if (!open_) return false;
    const QByteArray name = queue.toUtf8();
    // Passive 0, durable 1, exclusive 0, auto-delete 0: redeclaring the same durable queue is
    // accepted, while one that exists with other flags makes the broker close the channel, which
    // check() turns into a drop.
    amqp_queue_declare(connection_, channel, bytesOf(name), 0, 1, 0, 0, amqp_empty_table);
    return check("queue.declare", error);
}

bool DemoAmqp::publish(const QString& queue, const QByteArray& body, QString* error) {
    if (!open_) return false;
    const QByteArray key = queue.toUtf8();
    amqp_basic_properties_t properties{};
    properties._flags = AMQP_BASIC_CONTENT_TYPE_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG;
    properties.content_type = amqp_cstring_bytes("application/json");
    // Delivery mode 1 is non-persistent.
    properties.delivery_mode = 1;
    // basic_publish returns a status rather than an RPC reply, so the result is checked here
    // instead of through check().
    const int status = amqp_basic_publish(connection_, channel, amqp_empty_bytes, bytesOf(key), 0, 0,
                                          &properties, bytesOf(body));
    if (status == AMQP_STATUS_OK) return true;
    if (error) *error = QStringLiteral("publish: ") + QString::fromUtf8(amqp_error_string2(status));
    drop();
    return false;
}

void DemoAmqp::close() {
    if (open_) {
        amqp_channel_close(connection_, channel, AMQP_REPLY_SUCCESS);
        amqp_connection_close(connection_, AMQP_REPLY_SUCCESS);
    }
    drop();
}

void DemoAmqp::drop() {
    if (connection_) amqp_destroy_connection(connection_);
    connection_ = nullptr;
    open_ = false;
}
