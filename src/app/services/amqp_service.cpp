/*
 * Holds the process's single broker connection in a static State and tags it with a session
 * number. The constructor bumps the session and creates a client, connect opens its channel and
 * reports success only if the session is unchanged, and close bumps the session and drops the
 * client. Errors from the client's listener and from failed connects go through handleError, which
 * drops those of an old session. For a current one it calls the error callback and, for roles that
 * end the connection, the disconnected callback. Tests swap the real AmqpConnectionClient for a
 * scripted one through setClientFactory.
 */
#include "app/services/amqp_service.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <atomic>

#include "platform/amqp/amqp_connection.h"

Q_LOGGING_CATEGORY(lcAmqpService, "AMQP")

namespace {

// The real client: one AmqpConnection, whose single channel opens with the connection.
class AmqpConnectionClient : public RabbitClient {
public:
    explicit AmqpConnectionClient(const AmqpSettings& settings)
        : connection_(std::make_unique<AmqpConnection>(settings)) {}
    ~AmqpConnectionClient() override { close(); }

    void setErrorListener(std::function<void(const AmqpError&)> listener) override {
        connection_->setErrorListener(std::move(listener));
    }

    // When the connection is already open, the stored number is returned without a new request.
    // Otherwise the success or failure of open settles the completer awaited below, and a failure
    // is thrown as AmqpException.
    Task<int> openChannel() override {
        if (connection_->state() == AmqpConnection::State::Open) co_return channel_;
        Completer<void> opened;
        connection_->open([opened]() mutable { opened.complete(); },
                          [opened](const AmqpError& error) mutable { opened.fail(AmqpException(error)); });
        co_await opened.future();
        co_return channel_;
    }

    Task<void> declareQueuePassive(QString queue) override {
        Completer<void> done;
        connection_->declareQueuePassive(
            queue, [done]() mutable { done.complete(); },
            [done](const AmqpError& error) mutable { done.fail(AmqpException(error)); });
        co_await done.future();
    }

    Task<void> consume(QString queue, QString consumerTag, AmqpConsumerHandlers handlers) override {
        Completer<void> started;
        connection_->consume(
            queue, consumerTag, std::move(handlers), [started]() mutable { started.complete(); },
            [started](const AmqpError& error) mutable { started.fail(AmqpException(error)); });
        co_await started.future();
    }

    void close() override { connection_->close(); }

private:
    static inline std::atomic<int> nextChannel{1};
    std::unique_ptr<AmqpConnection> connection_;
    // Each client takes the next number from a process-wide counter starting at 1; openChannel
    // returns this number, not one asked of the broker.
    int channel_ = nextChannel++;
};

struct State {
    std::shared_ptr<RabbitClient> client;
    std::optional<int> channel;
    // Starts at 0, and each constructor and each close add one, so a value captured before an
    // await shows whether the connection changed meanwhile.
    int session = 0;
    std::function<void()> connected;
    std::function<void()> disconnected;
    std::function<void(std::exception_ptr)> error;
    AmqpService::ClientFactory factory;
};

State& state() {
    static State value;
    return value;
}

bool endsConnection(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AmqpException& e) {
        // Connection and channel failures and fatal errors end the connection; a heartbeat failure
        // or any other error leaves it up.
        switch (e.error().role) {
            case AmqpErrorRole::ConnectionFailed:
            case AmqpErrorRole::ConnectionError:
            case AmqpErrorRole::ChannelError:
            case AmqpErrorRole::Fatal:
                return true;
            case AmqpErrorRole::HeartbeatFailure:
            case AmqpErrorRole::Other:
                return false;
        }
    } catch (...) {
    }
    // An exception that is not an AmqpException never counts as ending the connection.
    return false;
}

// Anything thrown becomes an exception with its text.
std::exception_ptr asException(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception&) {
        return thrown;
    } catch (...) {
        // A non-std exception becomes a runtime_error carrying its errorText, so the error
        // callback always receives a std::exception.
        return std::make_exception_ptr(std::runtime_error(errorText(thrown).toStdString()));
    }
}

void onClientConnectedAndChannelCreated(int channel, int session) {
    if (session != state().session) return;
    state().channel = channel;
    if (auto connected = state().connected) connected();
}

}  // namespace

AmqpService::AmqpService(AmqpSettings settings, const QString& name) {
    settings.connectionName = randomConnectionName(name);
    auto& s = state();
    ++s.session;
    s.channel.reset();
    // The previous client is released here; AmqpConnectionClient closes its connection in its
    // destructor once no one else holds it.
    s.client = s.factory ? s.factory(settings) : std::make_shared<AmqpConnectionClient>(settings);
    // The session is read when the error arrives: every error that reaches the listener is current.
    s.client->setErrorListener([](const AmqpError& error) {
        handleError(std::make_exception_ptr(AmqpException(error)), state().session);
    });
}

Task<void> AmqpService::connect() {
    auto client = getClient();
    // Captured before the await, so the client and the session belong to this call even if close
    // or a new constructor runs meanwhile.
    const int session = state().session;
    std::exception_ptr failure;
    try {
        const int channel = co_await client->openChannel();
        if (session == state().session) {
            onClientConnectedAndChannelCreated(channel, session);
        } else {
            // The connection was closed meanwhile.
            qCDebug(lcAmqpService) << "channel" << channel << "of closed session" << session << "dropped";
            client->close();
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The callback gets the converted exception, while the caller gets the original failure.
    handleError(asException(failure), session);
    std::rethrow_exception(failure);
}

Task<void> AmqpService::close() {
    auto& s = state();
    ++s.session;
    s.channel.reset();
    // The client is taken out of the state before it is closed, so getClient throws from here on.
    auto client = std::move(s.client);
    s.client.reset();
    if (client) {
        try {
            client->close();
        } catch (const std::exception& e) {
            qCDebug(lcAmqpService) << "close failed:" << e.what();
        }
    }
    co_return;
}

std::shared_ptr<RabbitClient> AmqpService::getClient() {
    if (!state().client) throw std::logic_error("AMQP client не инициализирован");
    return state().client;
}

std::shared_ptr<RabbitClient> AmqpService::client() {
    return state().client;
}

std::optional<int> AmqpService::channel() {
    return state().channel;
}

void AmqpService::setChannel(int channel) {
    state().channel = channel;
}

int AmqpService::session() {
    return state().session;
}

void AmqpService::setCallbacks(std::function<void()> connected, std::function<void()> disconnected,
                               std::function<void(std::exception_ptr)> error) {
    auto& s = state();
    s.connected = std::move(connected);
    s.disconnected = std::move(disconnected);
    s.error = std::move(error);
}

void AmqpService::setClientFactory(ClientFactory factory) {
    state().factory = std::move(factory);
}

QString AmqpService::randomConnectionName(const QString& name) {
    return randomString(8) + QLatin1Char('_') + name;
}

QString AmqpService::randomString(int length) {
    // 26 letters in both cases plus 10 digits make 62 characters, and each pick is uniform over
    // them.
    static const QString alphabet =
        QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz1234567890");
    QString text;
    text.reserve(length);
    // A length of 0 or less gives an empty text.
    for (int i = 0; i < length; ++i) {
        text += alphabet.at(QRandomGenerator::global()->bounded(static_cast<int>(alphabet.size())));
    }
    return text;
}

void AmqpService::handleError(std::exception_ptr error, int session) {
    if (session != state().session) {
        qCDebug(lcAmqpService) << "stale error of session" << session << ":" << errorText(error);
        return;
    }
    // Copies: a callback may start or stop the listener and replace them.
    auto onError = state().error;
    auto onDisconnected = state().disconnected;
    if (onError) onError(error);
    // The error callback runs first; disconnected runs after it, and only for roles that end the
    // connection.
    if (endsConnection(error) && onDisconnected) onDisconnected();
}

QString AmqpService::hashText(const void* pointer) {
    if (!pointer) return QStringLiteral("null");
    // The hex text of qHash of the address, or "null" for nullptr.
    return QString::number(static_cast<qulonglong>(qHash(reinterpret_cast<quintptr>(pointer))), 16);
}
