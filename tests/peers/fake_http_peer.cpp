/*
 * Implements a small HTTP/1.1 test server on a QTcpServer, or on a QSslServer for TLS, bound to a
 * free loopback port. Incoming bytes are buffered per socket. processBuffer takes out one complete
 * request at a time, using the end of the header block and Content-Length, and records it. It then
 * gets an answer from answerFor: one-time answers, then the route handler, then the fallback, then
 * a 404. The answer is sent at once or after its delay. A busy flag per connection keeps pipelined
 * requests on one socket in order, because the next one is parsed only after respond has written
 * the previous answer.
 */
#include "fake_http_peer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <optional>

namespace {
// Splits on '&' and then at the first '=', turning '+' into a space before percent-decoding:
// "a=1&b=x+y&c" gives (a,"1"), (b,"x y"), (c,""). Empty input gives no pairs, but "a&&b" gives an
// empty pair in the middle.
QList<std::pair<QString, QString>> decodePairs(const QByteArray& text) {
    QList<std::pair<QString, QString>> pairs;
    if (text.isEmpty()) return pairs;
    for (const QByteArray& part : text.split('&')) {
        const qsizetype eq = part.indexOf('=');
        QByteArray name = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        pairs.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return pairs;
}

// One certificate per test process: making a key takes a moment.
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// The static is initialised once, so a failed attempt stays failed for the rest of the process. On
// success the certificate is added to the default configuration's CA list, so clients created
// afterwards with the default configuration accept the peer.
const TlsIdentity* tlsIdentity() {
    static const std::optional<TlsIdentity> identity = []() -> std::optional<TlsIdentity> {
        QTemporaryDir dir;
        if (!dir.isValid()) return std::nullopt;
        const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
        const QString certPath = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", keyPath, "-out", certPath, "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
        // A missing openssl tool, a run longer than 30 s or a nonzero exit all make startTls
        // return false.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return std::nullopt;
        QFile keyFile(keyPath), certFile(certPath);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly)) return std::nullopt;
        // The key is read as an EC key, matching "-newkey ec" above.
        TlsIdentity made{QSslCertificate(certFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Ec)};
        if (made.certificate.isNull() || made.key.isNull()) return std::nullopt;
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        trusted.addCaCertificate(made.certificate);
        QSslConfiguration::setDefaultConfiguration(trusted);
        return made;
    }();
    return identity ? &*identity : nullptr;
}

// Only the text after the code depends on this table; an unlisted code is still sent as its
// number, followed by "Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 302:
            return "Found";
        case 409:
            return "Conflict";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}
}  // namespace

// With repeated headers the first one wins; an absent header and an empty one both give empty
// bytes, and hasHeader tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

Json RecordedRequest::json() const {
    return Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

QList<std::pair<QString, QString>> RecordedRequest::formFields() const {
    return decodePairs(body);
}

QList<std::pair<QString, QString>> RecordedRequest::queryItems() const {
    return decodePairs(query.toUtf8());
}

// No factory sets Content-Length, because respond always adds it from the body.
ScriptedAnswer ScriptedAnswer::json(int status, const Json& body) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = QByteArray::fromStdString(body.dump());
    answer.headers.append(
        std::pair<QByteArray, QByteArray>("Content-Type", "application/json; charset=utf-8"));
    return answer;
}

ScriptedAnswer ScriptedAnswer::text(int status, const QByteArray& body, const QByteArray& contentType) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", contentType));
    return answer;
}

// Returns *this so calls can be chained, e.g. ScriptedAnswer::text(302, {}).withHeader("Location",
// url).
ScriptedAnswer& ScriptedAnswer::withHeader(const QByteArray& name, const QByteArray& value) {
    headers.append(std::pair<QByteArray, QByteArray>(name, value));
    return *this;
}

// processBuffer arms a timer only for a positive delay; zero or less answers at once.
ScriptedAnswer& ScriptedAnswer::after(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
}

FakeHttpPeer::FakeHttpPeer(QObject* parent) : QObject(parent) {}

// The listener is closed first so no new socket arrives. connections_ is emptied and the peer's
// handlers are disconnected before each abort, so nothing runs against a peer being destroyed. The
// sockets are deleted here because onNewConnection unparented them, and deleting one also cancels
// any delayed answer timed on it.
FakeHttpPeer::~FakeHttpPeer() {
    if (server_) server_->close();
    const auto sockets = connections_.keys();
    connections_.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

// The signal is connected before listening so no early connection is missed; port 0 lets the
// system pick a free port.
bool FakeHttpPeer::listen(std::unique_ptr<QTcpServer> server) {
    server_ = std::move(server);
    // Emitted for plain connections at once and for TLS ones after their handshake.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeHttpPeer::onNewConnection);
    return server_->listen(QHostAddress::LocalHost, 0);
}

bool FakeHttpPeer::start() {
    return listen(std::make_unique<QTcpServer>());
}

// The server asks for no client certificate.
bool FakeHttpPeer::startTls() {
    const TlsIdentity* identity = tlsIdentity();
    if (!identity) return false;
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity->certificate);
    configuration.setPrivateKey(identity->key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    tls_ = true;
    return listen(std::move(server));
}

// 0 before start, or when listening failed.
quint16 FakeHttpPeer::port() const {
    return server_ ? server_->serverPort() : 0;
}

QString FakeHttpPeer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(tls_ ? "https" : "http")).arg(port());
}

// Each matching request gets a copy of the same answer; this replaces any earlier handler for that
// method and path.
void FakeHttpPeer::answer(const QString& method, const QString& path, ScriptedAnswer answer) {
    handle(method, path, [answer](const RecordedRequest&) { return answer; });
}

// The method is upper-cased so "get" and "GET" share a route; the path must match exactly, without
// the query.
void FakeHttpPeer::handle(const QString& method, const QString& path, Handler handler) {
    routes_[{method.toUpper(), path}].handler = std::move(handler);
}

// One-time answers pile up and are used first in, first out, ahead of the handler.
void FakeHttpPeer::answerOnce(const QString& method, const QString& path, ScriptedAnswer answer) {
    routes_[{method.toUpper(), path}].once.push_back(std::move(answer));
}

void FakeHttpPeer::setFallback(Handler handler) {
    fallback_ = std::move(handler);
}

// The method matches in any letter case, the path exactly.
QList<RecordedRequest> FakeHttpPeer::requestsTo(const QString& method, const QString& path) const {
    QList<RecordedRequest> found;
    for (const auto& request : requests_) {
        if (request.method.compare(method, Qt::CaseInsensitive) == 0 && request.path == path)
            found.append(request);
    }
    return found;
}

// The port is free at the moment of closing, but nothing keeps it free afterwards.
quint16 FakeHttpPeer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Loops because one signal may stand for several pending sockets. On disconnect the entry is
// dropped and the socket deleted later, which also drops a delayed answer timed on it.
void FakeHttpPeer::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(nullptr);
        connections_.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            connections_.remove(socket);
            socket->deleteLater();
        });
    }
}

// Bytes for a socket that is no longer tracked are ignored.
void FakeHttpPeer::onReadyRead(QTcpSocket* socket) {
    auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    it->buffer += socket->readAll();
    processBuffer(socket);
}

// Returns while an answer is pending, so a second pipelined request waits; respond calls back in
// here afterwards. Nothing is parsed until the whole header block, ended by CRLF CRLF, is
// buffered.
void FakeHttpPeer::processBuffer(QTcpSocket* socket) {
    auto it = connections_.find(socket);
    if (it == connections_.end() || it->busy) return;
    QByteArray& buffer = it->buffer;
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return;

    // Lines are split on LF and trimmed, which removes the CR; "GET /a?b=1 HTTP/1.1" gives method
    // GET, path "/a" and query "b=1".
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    RecordedRequest request;
    request.method = QString::fromLatin1(requestLine.value(0));
    request.rawTarget = QString::fromLatin1(requestLine.value(1));
    const qsizetype question = request.rawTarget.indexOf(QLatin1Char('?'));
    request.path = question < 0 ? request.rawTarget : request.rawTarget.left(question);
    request.query = question < 0 ? QString() : request.rawTarget.mid(question + 1);
    qsizetype contentLength = 0;
    // Lines without a colon, or starting with one, are skipped; without Content-Length the body is
    // taken as empty.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) contentLength = value.toLongLong();
    }
    // Example: the head ends at offset 100 and Content-Length is 5, so the request spans 100 + 4 +
    // 5 = 109 bytes.
    const qsizetype total = headEnd + 4 + contentLength;
    if (buffer.size() < total) return;  // the body is still arriving
    request.body = buffer.mid(headEnd + 4, contentLength);
    // Removes only this request, keeping any pipelined bytes that follow it.
    buffer.remove(0, total);

    const bool close = request.header("Connection").compare("close", Qt::CaseInsensitive) == 0;
    // The request is recorded before the answer is chosen, so a handler already finds it in
    // requests().
    requests_.append(request);
    const ScriptedAnswer answer = answerFor(request);
    // Set before a possible immediate respond, which clears it again.
    it->busy = true;
    if (answer.delay.count() > 0) {
        // The timer is tied to the socket, so the answer is dropped if the socket is deleted
        // first; the answer is copied into the lambda.
        QTimer::singleShot(answer.delay, socket,
                           [this, socket, answer, close] { respond(socket, answer, close); });
    } else {
        respond(socket, answer, close);
    }
}

ScriptedAnswer FakeHttpPeer::answerFor(const RecordedRequest& request) {
    auto route = routes_.find({request.method.toUpper(), request.path});
    if (route != routes_.end()) {
        if (!route->second.once.empty()) {
            ScriptedAnswer answer = std::move(route->second.once.front());
            route->second.once.pop_front();
            return answer;
        }
        if (route->second.handler) return route->second.handler(request);
    }
    if (fallback_) return fallback_(request);
    return ScriptedAnswer::json(404, Json{{"detail", "no scripted answer"}});
}

// A delayed answer can fire after the connection was removed but before the socket is deleted; the
// lookup skips it.
void FakeHttpPeer::respond(QTcpSocket* socket, const ScriptedAnswer& answer, bool close) {
    auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    // Nothing is written; the client just loses the connection.
    if (answer.dropConnection) {
        socket->abort();
        return;
    }
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
    // Content-Length is always taken from the body and follows the scripted headers.
    out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    // Echoes the client's "Connection: close"; otherwise the socket stays open for more requests.
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n" + answer.body;
    socket->write(out);
    it->busy = false;
    if (close) {
        socket->disconnectFromHost();
        return;
    }
    // Goes on with any request already buffered behind this one.
    processBuffer(socket);
}
