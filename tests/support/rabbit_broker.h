#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// A private rabbitmq-server for one test program: its own temp dir, loopback ports, node name, epmd and
// Erlang cookie, so that several test programs can run side by side. Starting takes seconds: start one per
// program (RabbitBrokerEnvironment), not one per test.
class RabbitBroker {
public:
    struct Connection {
        QString pid;         // what close_connection takes
        QString name;        // "127.0.0.1:port -> 127.0.0.1:port"
        QString clientName;  // the client's "connection_name" property
    };

    RabbitBroker();
    ~RabbitBroker();  // stop()
    RabbitBroker(const RabbitBroker&) = delete;
    RabbitBroker& operator=(const RabbitBroker&) = delete;

    // Starts the broker and waits until it accepts AMQP connections; false with the reason otherwise.
    bool start(QString* error = nullptr);
    // Stops the broker (thawed first) and everything it started; SIGKILL when it does not end in time.
    void stop();
    bool isRunning() const;
    // SIGKILL on the whole broker (its VM and epmd); its folder and ports are kept for restart().
    void kill();
    // Starts the broker again on the same ports, node and data (a killed one included).
    bool restart(QString* error = nullptr);

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return port_; }
    QString vhost() const { return vhost_; }
    QString user() const { return user_; }
    QString password() const { return password_; }
    QString url() const;
    QString nodeName() const { return nodeName_; }
    double startSeconds() const { return startSeconds_; }

    bool declareQueue(const QString& queue, bool durable = true);
    bool deleteQueue(const QString& queue);
    // Publishes through the default exchange with the queue as routing key; the body is sent as is.
    bool publish(const QString& queue, const QByteArray& body);

    QList<Connection> connections();
    QList<Connection> connectionsNamed(const QString& clientName);
    // Consumer tags on the test vhost (of one queue when given).
    QStringList consumerTags(const QString& queue = {});
    bool closeConnection(const QString& pid, const QString& reason = QStringLiteral("closed by the test"));

    bool stopApp();
    bool startApp();
    // SIGSTOP / SIGCONT on the broker's process group: the broker is frozen with its sockets open.
    void freeze();
    void thaw();

    // Runs a rabbitmqctl command against this node; the standard output, or an empty optional on failure.
    std::optional<QByteArray> ctl(const QStringList& arguments, int timeoutMs = 30000);

private:
    bool launch(QString* error);
    QProcessEnvironment environment() const;
    bool runTool(const QString& program, const QStringList& arguments, const QByteArray& input,
                 QByteArray* output, int timeoutMs);
    QString logTail() const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> server_;
    qint64 group_ = 0;
    bool frozen_ = false;
    quint16 port_ = 0;
    quint16 distPort_ = 0;
    quint16 epmdPort_ = 0;
    quint16 ctlPortMin_ = 0;
    QString nodeName_;
    QString vhost_;
    QString user_;
    QString password_;
    double startSeconds_ = 0;
};

// The program's one broker: started before the first test, stopped after the last. Register it in a test
// file with `testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment)`.
class RabbitBrokerEnvironment : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static RabbitBroker& broker();
};
