#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// A private rabbitmq-server for one program (a test program or the local demo): its own temp dir, loopback
// ports, node name, epmd and Erlang cookie, so that several can run side by side. Starting takes seconds:
// a test program starts one for all its tests (RabbitBrokerEnvironment), not one per test.
class RabbitBroker {
public:
    struct Connection {
        QString pid;         // what close_connection takes
        QString name;        // "127.0.0.1:port -> 127.0.0.1:port"
        QString clientName;  // the client's "connection_name" property
    };

    // `name` prefixes the node name and names the vhost and the user.
    explicit RabbitBroker(const QString& name = QStringLiteral("lumeno-test"));
    ~RabbitBroker();  // stop()
    RabbitBroker(const RabbitBroker&) = delete;
    RabbitBroker& operator=(const RabbitBroker&) = delete;

    // Starts the broker and waits until it accepts AMQP connections; false with the reason otherwise.
    bool start(QString* error = nullptr);
    // A started broker, after up to `attempts` starts (free ports are chosen before the broker binds them,
    // and another program may take one meanwhile); null with the last reason otherwise.
    static std::unique_ptr<RabbitBroker> startNew(const QString& name, int attempts, QString* error);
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
    std::optional<QByteArray> ctl(const QStringList& arguments, int timeoutMs = 120000);

private:
    bool launch(QString* error);
    QProcessEnvironment environment() const;
    bool runTool(const QString& program, const QStringList& arguments, const QByteArray& input,
                 QByteArray* output, int timeoutMs);
    QStringList logFiles() const;
    qint64 logSize() const;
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
