/*
 * Opens one AMQP connection to the broker with channel 1 when constructed, publishes every message
 * on that channel, and closes both when destroyed; any failure prints a message to stderr and
 * exits the program with status 1.
 */
#include "amqp_publisher.h"

#include <amqp_tcp_socket.h>

#include <cstdio>
#include <cstdlib>

#include "rabbit_broker.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "publisher: %s\n", what);
    std::exit(1);
}

bool replyOk(amqp_rpc_reply_t reply) {
    return reply.reply_type == AMQP_RESPONSE_NORMAL;
}

}  // namespace

AmqpPublisher::AmqpPublisher(const RabbitBroker& broker) : connection_(amqp_new_connection()) {
    amqp_socket_t* socket = amqp_tcp_socket_new(connection_);
    if (!socket) fail("no socket");
    const QByteArray host = broker.host().toUtf8();
    if (amqp_socket_open(socket, host.constData(), broker.port()) != AMQP_STATUS_OK) fail("cannot connect");
    const QByteArray vhost = broker.vhost().toUtf8();
    const QByteArray user = broker.user().toUtf8();
    const QByteArray password = broker.password().toUtf8();
    // A channel limit of 0 and a heartbeat of 0 leave both unset; frames are capped at 131072
    // bytes.
    if (!replyOk(amqp_login(connection_, vhost.constData(), 0, 131072, 0, AMQP_SASL_METHOD_PLAIN,
                            user.constData(), password.constData()))) {
        fail("login failed");
    }
    amqp_channel_open(connection_, 1);
    // The reply of the last RPC is what tells whether the channel opened.
    if (!replyOk(amqp_get_rpc_reply(connection_))) fail("channel open failed");
}

AmqpPublisher::~AmqpPublisher() {
    amqp_channel_close(connection_, 1, AMQP_REPLY_SUCCESS);
    amqp_connection_close(connection_, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(connection_);
}

void AmqpPublisher::publish(const QByteArray& queue, const QByteArray& body) {
    // The body is wrapped without copying, so it must stay alive until the call returns.
    amqp_bytes_t message{static_cast<size_t>(body.size()), const_cast<char*>(body.constData())};
    // The empty exchange name is the default exchange; the status reports the socket write, not
    // broker acceptance.
    const int status = amqp_basic_publish(connection_, 1, amqp_cstring_bytes(""),
                                          amqp_cstring_bytes(queue.constData()), 0, 0, nullptr, message);
    if (status != AMQP_STATUS_OK) fail("publish failed");
}
