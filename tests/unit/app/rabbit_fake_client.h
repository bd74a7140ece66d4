#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>
#include <vector>

#include "app/services/amqp_service.h"

// A scripted broker client: the test decides when the channel opens and how declare/consume end.
class FakeRabbitClient : public RabbitClient {
public:
    void setErrorListener(std::function<void(const AmqpError&)> l) override { listener = std::move(l); }
    Task<int> openChannel() override {
        ++channelRequests;
        co_return co_await channelReply.future();
    }
    Task<void> declareQueuePassive(QString queue) override {
        declaredQueues.push_back(queue);
        if (declareReply) co_await declareReply->future();
        if (declareError) throw AmqpException(*declareError);
    }
    Task<void> consume(QString queue, QString tag, AmqpConsumerHandlers h) override {
        consumedQueues.push_back(queue);
        consumerTag = tag;
        handlers = std::move(h);
        co_return;
    }
    // Like the real client: what still waits fails, from the event loop.
    void close() override {
        ++closes;
        auto fail = [](auto reply) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [reply]() mutable {
                    reply.fail(
                        AmqpException({AmqpErrorRole::Other, 0, QStringLiteral("the connection is closed")}));
                },
                Qt::QueuedConnection);
        };
        fail(channelReply);
        if (declareReply) fail(*declareReply);
    }

    void deliver(const QByteArray& body) { handlers.onMessage(body); }

    AmqpSettings settings;
    std::function<void(const AmqpError&)> listener;
    Completer<int> channelReply;
    int channelRequests = 0;
    int closes = 0;
    std::optional<AmqpError> declareError;
    std::optional<Completer<void>> declareReply;  // set: declare waits for it
    std::vector<QString> declaredQueues;
    std::vector<QString> consumedQueues;
    QString consumerTag;
    AmqpConsumerHandlers handlers;
};

// Installs a factory that records every client made; restores the real client at the end.
struct FakeRabbitClients {
    FakeRabbitClients() {
        AmqpService::setClientFactory([this](const AmqpSettings& settings) {
            auto client = std::make_shared<FakeRabbitClient>();
            client->settings = settings;
            made.push_back(client);
            return client;
        });
    }
    ~FakeRabbitClients() { AmqpService::setClientFactory(nullptr); }
    std::shared_ptr<FakeRabbitClient> last() const { return made.empty() ? nullptr : made.back(); }
    std::vector<std::shared_ptr<FakeRabbitClient>> made;
};
