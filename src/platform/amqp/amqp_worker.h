#pragma once

#include <amqp.h>

#include <QByteArray>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/amqp/amqp_types.h"

class AmqpConnection;

// The thread side of AmqpConnection: owns the rabbitmq-c connection and makes every blocking call.
// It outlives its AmqpConnection when that is closed or destroyed mid-call, and reports to it only while
// it is attached (the mutex makes detaching and posting exclusive, so nothing is posted to a dead object).
class AmqpWorker : public std::enable_shared_from_this<AmqpWorker> {
public:
    struct Request {
        enum class Kind { Open, DeclarePassive, Consume };
        Kind kind = Kind::Open;
        quint64 id = 0;
        QByteArray queue;
        QByteArray consumerTag;
    };

    AmqpWorker(AmqpSettings settings, AmqpConnection* receiver);
    ~AmqpWorker();

    // Starts the thread (detached: the worker keeps itself alive until it ends).
    void start();
    void submit(Request request);
    // Detaches the receiver and asks the thread to close the connection and end.
    void stop();

private:
    void run();
    bool takeRequest(Request& request);
    bool stopping() const { return stopping_.load(); }
    void post(std::function<void(AmqpConnection*)> report);

    bool connectWithAttempts(AmqpError& error);
    bool connectOnce(AmqpError& error);
    void handle(const Request& request);
    void finish(const Request& request, std::optional<AmqpError> error);
    // handshake: every failure is one of connecting.
    bool checkReply(amqp_rpc_reply_t reply, bool handshake, AmqpError& error);
    void pumpConsumer();
    void pumpIdle();
    void handleFrame(const amqp_frame_t& frame);
    void lose(AmqpError error);
    void closeGracefully();
    void destroyConnection();
    void sleepUnlessStopped(std::chrono::milliseconds delay);

    const AmqpSettings settings_;
    std::mutex mutex_;
    AmqpConnection* receiver_;      // guarded by mutex_
    std::deque<Request> requests_;  // guarded by mutex_
    std::atomic<bool> stopping_{false};

    // Thread-only state.
    amqp_connection_state_t conn_ = nullptr;
    bool alive_ = false;
    bool channelOpen_ = false;
    bool consuming_ = false;
};
