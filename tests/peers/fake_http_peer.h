#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "support/libs/json_models/json_serializable_model.h"

// One request as the peer received it.
struct RecordedRequest {
    QString method;
    QString rawTarget;  // path and query exactly as sent, percent-encoding kept
    QString path;       // the part before "?", still percent-encoded
    QString query;      // the part after "?" ("" without one)
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of header `name` (any letter case); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    Json json() const;
    // Form fields of an "application/x-www-form-urlencoded" body, decoded, in order.
    QList<std::pair<QString, QString>> formFields() const;
    // Query parameters, decoded, in order.
    QList<std::pair<QString, QString>> queryItems() const;
};

// What the peer answers to one request.
struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Held back this long on a timer; the event loop runs on meanwhile.
    std::chrono::milliseconds delay{0};
    // Closes the connection instead of answering.
    bool dropConnection = false;

    static ScriptedAnswer json(int status, const Json& body);
    static ScriptedAnswer text(int status, const QByteArray& body,
                               const QByteArray& contentType = "text/plain");
    ScriptedAnswer& withHeader(const QByteArray& name, const QByteArray& value);
    ScriptedAnswer& after(std::chrono::milliseconds wait);
};

// A minimal HTTP/1.1 server on the loopback interface for tests: scripted answers per method and
// path, a recording of every request. Plain QTcpServer rather than Qt HTTP Server so that answers
// can be held back on a timer without blocking, the request target is recorded exactly as sent, and
// a client that gives up early cannot leave a dangling responder behind.
class FakeHttpPeer : public QObject {
public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;

    explicit FakeHttpPeer(QObject* parent = nullptr);
    ~FakeHttpPeer() override;

    // Listens on 127.0.0.1 on a free port.
    bool start();
    // The same over TLS, with a self-signed certificate for 127.0.0.1 made by the openssl tool; the
    // certificate is added to the process's default trusted authorities, so clients accept it.
    bool startTls();
    quint16 port() const;
    // "http://127.0.0.1:<port>" ("https://" once started with TLS)
    QString baseUrl() const;

    // The answer to every `method` request of `path` (path without query, percent-encoded as sent).
    void answer(const QString& method, const QString& path, ScriptedAnswer answer);
    // Answers computed from the request.
    void handle(const QString& method, const QString& path, Handler handler);
    // One-time answers, used in order before the standing one.
    void answerOnce(const QString& method, const QString& path, ScriptedAnswer answer);
    // For requests that match nothing (404 with a JSON "detail" unless set).
    void setFallback(Handler handler);

    const QList<RecordedRequest>& requests() const { return requests_; }
    QList<RecordedRequest> requestsTo(const QString& method, const QString& path) const;
    void clearRequests() { requests_.clear(); }

    // A loopback port on which nothing listens (connections are refused).
    static quint16 closedPort();

private:
    struct Route {
        Handler handler;
        std::deque<ScriptedAnswer> once;
    };
    struct Connection {
        QByteArray buffer;
        bool busy = false;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void processBuffer(QTcpSocket* socket);
    ScriptedAnswer answerFor(const RecordedRequest& request);
    void respond(QTcpSocket* socket, const ScriptedAnswer& answer, bool close);

    bool listen(std::unique_ptr<QTcpServer> server);

    std::unique_ptr<QTcpServer> server_;
    bool tls_ = false;
    std::map<std::pair<QString, QString>, Route> routes_;
    Handler fallback_;
    QList<RecordedRequest> requests_;
    QHash<QTcpSocket*, Connection> connections_;
};
