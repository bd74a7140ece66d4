/*
 * Runs a private RabbitMQ node for tests. start picks four free ports and writes a config, an env
 * file, a plugin list and an Erlang cookie into a temporary folder. launch then starts a shell
 * that runs its own epmd and replaces itself with rabbitmq-server in a new session. It waits until
 * the AMQP port accepts and rabbitmqctl await_startup succeeds. Every tool runs with
 * environment(), which points the node name, ports and all paths at that folder, so ctl reaches
 * this node only. group_, the id of the process group, lets stop, kill, freeze and thaw signal the
 * server, its VM and epmd together. restart keeps the folder and ports.
 */
#include "peers/rabbit_broker.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <iostream>

namespace {

// Looks in the RabbitMQ install's own bin folder first, then on PATH, then in the sbin folders;
// returns empty when none has the tool.
QString findTool(const QString& name) {
    const QString bundled = QStringLiteral("/usr/lib/rabbitmq/bin/") + name;
    if (QFileInfo(bundled).isExecutable()) return bundled;
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) return onPath;
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
}

// Takes a port the system reports free and releases it at once, for up to 50 tries. Ports already
// chosen, and ports of 65000 or more, are rejected; 0 means none was found. Nothing holds the port
// afterwards, which is why launch watches the log for "eaddrinuse".
quint16 freePort(const QList<quint16>& taken) {
    for (int i = 0; i < 50; ++i) {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) continue;
        const quint16 port = server.serverPort();
        if (!taken.contains(port) && port < 65000) return port;
    }
    return 0;
}

// Each of the `length` characters is drawn uniformly from the 62 letters and digits.
QString randomText(int length) {
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    for (int i = 0; i < length; ++i) text += alphabet[QRandomGenerator::global()->bounded(alphabet.size())];
    return text;
}

// An empty permission set leaves the permissions alone; the file is truncated if it exists.
bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(content);
    file.close();
    return permissions == QFile::Permissions{} || file.setPermissions(permissions);
}

}  // namespace

// Names carry the process id and, from the second broker in the process on, a counter: name "a" in
// process 42 gives "a-42@localhost", then "a-42-2@localhost". The password is new random text for
// each broker.
RabbitBroker::RabbitBroker(const QString& name) {
    static int count = 0;
    nodeName_ = QStringLiteral("%1-%2").arg(name).arg(QCoreApplication::applicationPid());
    if (count++ > 0) nodeName_ += QStringLiteral("-%1").arg(count);
    nodeName_ += QStringLiteral("@localhost");
    vhost_ = name;
    user_ = name + QStringLiteral("-user");
    password_ = randomText(24);
}

RabbitBroker::~RabbitBroker() {
    stop();
}

QString RabbitBroker::url() const {
    return QStringLiteral("amqp://%1:%2@%3:%4/%5").arg(user_, password_, host()).arg(port_).arg(vhost_);
}

// Needs dir_, so it is valid only after start has made the folder. HOME points at the folder's
// home/, where the cookie file is written, and the cookie variable is removed so an outer value
// cannot override that file. The control tools get 31 ports from ctlPortMin_, of which only the
// first was checked to be free.
QProcessEnvironment RabbitBroker::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString base = dir_->path();
    env.insert(QStringLiteral("HOME"), base + QStringLiteral("/home"));
    env.insert(QStringLiteral("RABBITMQ_NODENAME"), nodeName_);
    env.insert(QStringLiteral("RABBITMQ_NODE_IP_ADDRESS"), host());
    env.insert(QStringLiteral("RABBITMQ_NODE_PORT"), QString::number(port_));
    env.insert(QStringLiteral("RABBITMQ_DIST_PORT"), QString::number(distPort_));
    env.insert(QStringLiteral("ERL_EPMD_PORT"), QString::number(epmdPort_));
    env.insert(QStringLiteral("ERL_EPMD_ADDRESS"), host());
    env.insert(QStringLiteral("RABBITMQ_CTL_DIST_PORT_MIN"), QString::number(ctlPortMin_));
    env.insert(QStringLiteral("RABBITMQ_CTL_DIST_PORT_MAX"), QString::number(ctlPortMin_ + 30));
    env.insert(QStringLiteral("RABBITMQ_MNESIA_BASE"), base + QStringLiteral("/mnesia"));
    env.insert(QStringLiteral("RABBITMQ_LOG_BASE"), base + QStringLiteral("/log"));
    env.insert(QStringLiteral("RABBITMQ_CONFIG_FILE"), base + QStringLiteral("/rabbitmq.conf"));
    env.insert(QStringLiteral("RABBITMQ_ENABLED_PLUGINS_FILE"), base + QStringLiteral("/enabled_plugins"));
    env.insert(QStringLiteral("RABBITMQ_CONF_ENV_FILE"), base + QStringLiteral("/rabbitmq-env.conf"));
    env.insert(QStringLiteral("RABBITMQ_ADVANCED_CONFIG_FILE"), base + QStringLiteral("/advanced.config"));
    env.insert(QStringLiteral("RABBITMQ_PID_FILE"), base + QStringLiteral("/rabbit.pid"));
    // epmd is ours (started in the broker's process group), never a daemon left behind.
    env.insert(QStringLiteral("RABBITMQ_SERVER_ADDITIONAL_ERL_ARGS"), QStringLiteral("-start_epmd false"));
    env.remove(QStringLiteral("RABBITMQ_ERLANG_COOKIE"));
    return env;
}

// fail also stops and removes the folder, so a failed start leaves nothing behind; a broker that
// is already running returns true untouched.
bool RabbitBroker::start(QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        stop();
        return false;
    };
    if (isRunning()) return true;
    QElapsedTimer clock;
    clock.start();

    const QString server = findTool(QStringLiteral("rabbitmq-server"));
    const QString epmd = QStandardPaths::findExecutable(QStringLiteral("epmd"));
    // epmd is looked for on PATH only.
    if (server.isEmpty() || epmd.isEmpty())
        return fail(QStringLiteral("rabbitmq-server or epmd is not installed"));

    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumeno-rabbit-XXXXXX"));
    if (!dir_->isValid()) return fail(QStringLiteral("no temp dir"));
    const QString base = dir_->path();
    QDir(base).mkpath(QStringLiteral("home"));

    // Each port is excluded from the later picks, so all four differ.
    port_ = freePort({});
    distPort_ = freePort({port_});
    epmdPort_ = freePort({port_, distPort_});
    ctlPortMin_ = freePort({port_, distPort_, epmdPort_});
    if (!port_ || !distPort_ || !epmdPort_ || !ctlPortMin_) return fail(QStringLiteral("no free port"));

    // The default_* settings seed the vhost and a user with full rights on first boot, and
    // loopback_users = none places no loopback-only limit on any user.
    const QByteArray config = QStringLiteral(
                                  "listeners.tcp.1 = 127.0.0.1:%1\n"
                                  "default_vhost = %2\n"
                                  "default_user = %3\n"
                                  "default_pass = %4\n"
                                  "default_permissions.configure = .*\n"
                                  "default_permissions.read = .*\n"
                                  "default_permissions.write = .*\n"
                                  "loopback_users = none\n"
                                  "log.console = false\n")
                                  .arg(port_)
                                  .arg(vhost_, user_, password_)
                                  .toUtf8();
    // The cookie is upper-case letters and digits and readable by its owner only; Erlang refuses a
    // cookie file that others can read.
    if (!writeFile(base + QStringLiteral("/rabbitmq.conf"), config) ||
        !writeFile(base + QStringLiteral("/enabled_plugins"), "[].\n") ||
        !writeFile(base + QStringLiteral("/rabbitmq-env.conf"), "") ||
        !writeFile(base + QStringLiteral("/home/.erlang.cookie"), randomText(32).toUpper().toLatin1(),
                   QFile::ReadOwner)) {
        return fail(QStringLiteral("cannot write the broker's files"));
    }

    // launch does not clean up after itself, so stop here ends the group and removes the folder.
    if (!launch(error)) {
        stop();
        return false;
    }
    startSeconds_ = clock.elapsed() / 1000.0;
    std::cout << "[ broker   ] " << nodeName_.toStdString() << " on port " << port_ << " started in "
              << startSeconds_ << " s" << std::endl;
    return true;
}

// Starts the server in the prepared folder and waits until it accepts AMQP connections.
bool RabbitBroker::launch(QString* error) {
    // Unlike start, a failure here leaves the process and folder in place; the caller decides
    // whether to stop or kill.
    auto failed = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    const QString server = findTool(QStringLiteral("rabbitmq-server"));
    const QString epmd = QStandardPaths::findExecutable(QStringLiteral("epmd"));
    const QString base = dir_->path();
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(environment());
    server_->setWorkingDirectory(base);
    server_->setStandardOutputFile(base + QStringLiteral("/server.out"));
    server_->setStandardErrorFile(base + QStringLiteral("/server.out"), QIODevice::Append);
    server_->setStandardInputFile(QProcess::nullDevice());
    // Its own session, so that one signal reaches the server, its VM and epmd.
    server_->setChildProcessModifier([] { ::setsid(); });
    // The watchdog takes the whole group down when the test program dies without stopping the broker.
    const QString script = QStringLiteral(
        "(while kill -0 \"$LUMENO_OWNER_PID\" 2>/dev/null; do sleep 1; done; kill -KILL 0) &\n"
        "\"$LUMENO_EPMD\" -port \"$ERL_EPMD_PORT\" -address 127.0.0.1 &\n"
        "while ! \"$LUMENO_EPMD\" -port \"$ERL_EPMD_PORT\" -names >/dev/null 2>&1; do sleep 0.02; done\n"
        "exec \"$LUMENO_RABBITMQ_SERVER\"\n");
    // The script's first line checks this process every second and kills the whole group once it
    // is gone. Then epmd starts on the chosen port, and the script polls its -names every 20 ms
    // until it answers. Finally exec replaces the shell with rabbitmq-server under the same pid.
    QProcessEnvironment env = server_->processEnvironment();
    env.insert(QStringLiteral("LUMENO_EPMD"), epmd);
    env.insert(QStringLiteral("LUMENO_RABBITMQ_SERVER"), server);
    env.insert(QStringLiteral("LUMENO_OWNER_PID"), QString::number(QCoreApplication::applicationPid()));
    server_->setProcessEnvironment(env);
    server_->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    if (!server_->waitForStarted(10000)) return failed(QStringLiteral("cannot start rabbitmq-server"));
    // setsid made the shell a group leader, so its pid is also the group id used by the signals
    // below.
    group_ = server_->processId();

    // Accepting on the AMQP port comes at the end of the boot, after the test user was seeded. A busy
    // machine makes the boot slow, not stuck: wait as long as the broker's output keeps growing.
    constexpr qint64 kStallMs = 90000;
    // Gives up after 600 s in all, or after 90 s in which neither log file changed size.
    constexpr qint64 kBootLimitMs = 600000;
    qint64 outputSize = -1;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    bool accepting = false;
    while (clock.elapsed() < kBootLimitMs && sinceProgress.elapsed() < kStallMs) {
        if (server_->state() == QProcess::NotRunning) {
            return failed(QStringLiteral("rabbitmq-server ended while starting:\n") + logTail());
        }
        // A new socket each round; connecting within 200 ms means the listener is up.
        QTcpSocket probe;
        probe.connectToHost(host(), port_);
        if (probe.waitForConnected(200)) {
            accepting = true;
            break;
        }
        // A port taken between choosing and binding it (by any program on the machine) fails the boot,
        // but the VM may take long to end: give up at once.
        const QString tail = logTail();
        for (const char* marker : {"BOOT FAILED", "dist_port_already_used", "eaddrinuse"}) {
            if (tail.contains(QLatin1String(marker))) {
                return failed(QStringLiteral("rabbitmq-server failed to boot:\n") + tail);
            }
        }
        // Files that do not exist yet count as size 0.
        const qint64 size = logSize();
        if (size != outputSize) {
            outputSize = size;
            sinceProgress.restart();
        }
        QThread::msleep(50);
    }
    if (!accepting) {
        return failed(
            QStringLiteral("rabbitmq-server did not start: %1 s in all, the last %2 s without output:\n")
                .arg(clock.elapsed() / 1000)
                .arg(sinceProgress.elapsed() / 1000) +
            logTail());
    }
    // Also waits, up to 30 s, for the node to confirm over its control channel that startup is
    // complete.
    if (!ctl({QStringLiteral("await_startup"), QStringLiteral("--timeout"), QStringLiteral("30")})) {
        return failed(QStringLiteral("rabbitmqctl await_startup failed:\n") + logTail());
    }
    return true;
}

// Kills the group without a shutdown. kill(group, 0) succeeds while any member lives, so the loop
// waits up to 10 s for the VM and epmd, which waitForFinished cannot see. dir_ is kept, so restart
// can launch again in the same folder.
void RabbitBroker::kill() {
    if (group_ > 0) {
        const pid_t group = -static_cast<pid_t>(group_);
        ::kill(group, SIGCONT);
        ::kill(group, SIGKILL);
        server_->waitForFinished(5000);
        // The VM and epmd are not our children: wait until the ports are theirs no longer.
        QElapsedTimer clock;
        clock.start();
        while (::kill(group, 0) == 0 && clock.elapsed() < 10000) QThread::msleep(20);
    }
    server_.reset();
    group_ = 0;
    frozen_ = false;
}

// Needs a previous start, which made the folder; if the broker is not running it simply launches.
bool RabbitBroker::restart(QString* error) {
    if (!dir_) return false;
    if (isRunning()) kill();
    return launch(error);
}

bool RabbitBroker::isRunning() const {
    return server_ && server_->state() != QProcess::NotRunning;
}

// SIGCONT comes first because a group stopped by freeze would not act on SIGTERM until continued.
// The group gets up to 10 s in all; a SIGKILL that still finds a member is reported. The
// keep-folder environment variable checked below leaves the files on disk for inspection.
void RabbitBroker::stop() {
    if (server_) {
        if (group_ > 0) {
            const pid_t group = -static_cast<pid_t>(group_);
            ::kill(group, SIGCONT);
            ::kill(group, SIGTERM);
            // The script may end before the VM has finished its shutdown: wait for the whole group.
            QElapsedTimer clock;
            clock.start();
            server_->waitForFinished(10000);
            while (::kill(group, 0) == 0 && clock.elapsed() < 10000) QThread::msleep(20);
            if (::kill(group, SIGKILL) == 0) std::cout << "[ broker   ] killed after 10 s" << std::endl;
            server_->waitForFinished(5000);
        }
        server_.reset();
    }
    group_ = 0;
    frozen_ = false;
    if (dir_ && qEnvironmentVariableIsSet("LUMENO_KEEP_BROKER_DIR")) {
        dir_->setAutoRemove(false);
        std::cout << "[ broker   ] files kept in " << dir_->path().toStdString() << std::endl;
    }
    dir_.reset();
}

// The node writes its own log under log/, named after the node.
QStringList RabbitBroker::logFiles() const {
    return {dir_->path() + QStringLiteral("/server.out"),
            dir_->path() + QStringLiteral("/log/") + nodeName_ + ".log"};
}

qint64 RabbitBroker::logSize() const {
    qint64 size = 0;
    for (const QString& path : logFiles()) size += QFileInfo(path).size();
    return size;
}

// Joins the last 3000 bytes of each log file; empty without a folder.
QString RabbitBroker::logTail() const {
    if (!dir_) return {};
    QString tail;
    for (const QString& path : logFiles()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) tail += QString::fromUtf8(file.readAll().right(3000));
    }
    return tail;
}

// The input is written and stdin then closed, so a tool reading a body sees its end. A run longer
// than timeoutMs is killed; a nonzero exit prints stderr and stdout and gives false.
bool RabbitBroker::runTool(const QString& program, const QStringList& arguments, const QByteArray& input,
                           QByteArray* output, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) return false;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return false;
    }
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::cerr << "[ broker   ] " << program.toStdString() << " " << arguments.value(0).toStdString()
                  << " failed: " << process.readAllStandardError().toStdString() << out.toStdString()
                  << std::endl;
        return false;
    }
    if (output) *output = out;
    return true;
}

// "-n" aims the tool at this node; nullopt without a folder or when the tool failed, while empty
// output still counts as success.
std::optional<QByteArray> RabbitBroker::ctl(const QStringList& arguments, int timeoutMs) {
    if (!dir_) return std::nullopt;
    QByteArray output;
    QStringList all{QStringLiteral("-n"), nodeName_};
    all += arguments;
    if (!runTool(findTool(QStringLiteral("rabbitmqctl")), all, {}, &output, timeoutMs)) return std::nullopt;
    return output;
}

bool RabbitBroker::declareQueue(const QString& queue, bool durable) {
    QStringList arguments{QStringLiteral("-u"), url(), QStringLiteral("-q"), queue};
    if (durable) arguments << QStringLiteral("-d");
    return runTool(QStringLiteral("amqp-declare-queue"), arguments, {}, nullptr, 10000);
}

bool RabbitBroker::deleteQueue(const QString& queue) {
    return runTool(QStringLiteral("amqp-delete-queue"),
                   {QStringLiteral("-u"), url(), QStringLiteral("-q"), queue}, {}, nullptr, 10000);
}

// The queue name is passed as the routing key and the body goes in on stdin.
bool RabbitBroker::publish(const QString& queue, const QByteArray& body) {
    return runTool(QStringLiteral("amqp-publish"), {QStringLiteral("-u"), url(), QStringLiteral("-r"), queue},
                   body, nullptr, 10000);
}

// Both listings must succeed, or the result is empty. Table lines "pid<TAB>name" give the entries,
// and JSON rows fill in clientName by matching name. client_properties arrive as [key, type,
// value] triples, so the value is index 2. A connection with no matching row keeps an empty
// clientName.
QList<RabbitBroker::Connection> RabbitBroker::connections() {
    // The pid comes only in the table form, the client properties only readably in JSON: join on the name.
    const auto table = ctl({QStringLiteral("list_connections"), QStringLiteral("--silent"),
                            QStringLiteral("pid"), QStringLiteral("name")});
    const auto json =
        ctl({QStringLiteral("list_connections"), QStringLiteral("--formatter"), QStringLiteral("json"),
             QStringLiteral("name"), QStringLiteral("client_properties")});
    QList<Connection> result;
    if (!table || !json) return result;
    for (const QByteArray& line : table->split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 2) continue;
        result.append({QString::fromUtf8(fields[0]).trimmed(), QString::fromUtf8(fields[1]).trimmed(), {}});
    }
    const QJsonArray rows = QJsonDocument::fromJson(*json).array();
    for (const QJsonValue& row : rows) {
        const QString name = row[QStringLiteral("name")].toString();
        QString clientName;
        for (const QJsonValue& property : row[QStringLiteral("client_properties")].toArray()) {
            const QJsonArray triple = property.toArray();
            if (triple.at(0).toString() == QStringLiteral("connection_name"))
                clientName = triple.at(2).toString();
        }
        for (Connection& connection : result) {
            if (connection.name == name) connection.clientName = clientName;
        }
    }
    return result;
}

QList<RabbitBroker::Connection> RabbitBroker::connectionsNamed(const QString& clientName) {
    QList<Connection> named;
    for (const Connection& connection : connections()) {
        if (connection.clientName == clientName) named.append(connection);
    }
    return named;
}

// An empty queue name returns the tags of every queue in the vhost.
QStringList RabbitBroker::consumerTags(const QString& queue) {
    QStringList tags;
    const auto output =
        ctl({QStringLiteral("list_consumers"), QStringLiteral("-p"), vhost_, QStringLiteral("--silent"),
             QStringLiteral("queue_name"), QStringLiteral("consumer_tag")});
    if (!output) return tags;
    for (const QByteArray& line : output->split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 2) continue;
        if (queue.isEmpty() || QString::fromUtf8(fields[0]).trimmed() == queue) {
            tags << QString::fromUtf8(fields[1]).trimmed();
        }
    }
    return tags;
}

bool RabbitBroker::closeConnection(const QString& pid, const QString& reason) {
    return ctl({QStringLiteral("close_connection"), pid, reason}).has_value();
}

bool RabbitBroker::stopApp() {
    return ctl({QStringLiteral("stop_app")}).has_value();
}

// True only once the app has started again and await_startup has confirmed it.
bool RabbitBroker::startApp() {
    return ctl({QStringLiteral("start_app")}).has_value() &&
           ctl({QStringLiteral("await_startup"), QStringLiteral("--timeout"), QStringLiteral("30")})
               .has_value();
}

// Stops every process in the group; frozen_ prevents doubled signals, and stop and kill reset it.
void RabbitBroker::freeze() {
    if (group_ > 0 && !frozen_) {
        ::kill(-static_cast<pid_t>(group_), SIGSTOP);
        frozen_ = true;
    }
}

void RabbitBroker::thaw() {
    if (group_ > 0 && frozen_) {
        ::kill(-static_cast<pid_t>(group_), SIGCONT);
        frozen_ = false;
    }
}

// Each attempt builds a new broker, so the folder, ports and password are new, and the
// constructor's counter gives it a new node name. The last failure's text stays in *error.
std::unique_ptr<RabbitBroker> RabbitBroker::startNew(const QString& name, int attempts, QString* error) {
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        auto broker = std::make_unique<RabbitBroker>(name);
        if (broker->start(error)) return broker;
        // Why, in short: the kind of failure and the last line of the broker's log.
        const QStringList lines = error ? error->trimmed().split(QLatin1Char('\n')) : QStringList();
        const QString reason =
            lines.size() > 1 ? lines.first() + QLatin1Char(' ') + lines.last() : lines.value(0);
        std::cout << "[ broker   ] start " << attempt << " of " << attempts
                  << " failed: " << reason.toStdString() << std::endl;
    }
    return nullptr;
}
