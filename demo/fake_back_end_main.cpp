// The project's fake back end as a program of its own, for the local demo: the authentication, payloads and
// terminals services on a loopback port, the demo pictures beside them, and the point of sale's task inbox.
// It declares each display's queue on the demo broker when the display connects.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>
#include <iostream>

#include "lib/broker_address.h"
#include "lib/demo_amqp.h"
#include "lib/demo_pos.h"
#include "lib/termination_signals.h"
#include "peers/fake_back_end.h"

namespace {

// QSaveFile writes to a temporary file and only commit() puts it in place, so a program waiting
// for the URL file never reads a half-written address; false when opening or committing fails.
bool writeText(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text);
    return file.commit();
}

// The suffix is matched case-sensitively: "a.png" gives image/png, while "A.PNG" or any other
// extension falls back to application/octet-stream.
QByteArray contentType(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".png"))) return "image/png";
    if (fileName.endsWith(QLatin1String(".svg"))) return "image/svg+xml";
    if (fileName.endsWith(QLatin1String(".jpg"))) return "image/jpeg";
    return "application/octet-stream";
}

// Each picture's first download is printed: it shows that a display applied a context naming it.
int servePictures(FakeBackEnd& backEnd, const QString& folder) {
    int count = 0;
    const QDir dir(folder);
    // Only regular files are served, each under picturesPath() plus its file name; a missing or
    // empty folder yields 0.
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        // A file that cannot be opened is skipped and not counted.
        if (!file.open(QIODevice::ReadOnly)) continue;
        // The bytes are read once and held in the answer, so changing a file later does not change
        // what is served; clients may cache it for an hour.
        const ScriptedAnswer picture = ScriptedAnswer::text(200, file.readAll(), contentType(name))
                                           .withHeader("Cache-Control", "max-age=3600");
        backEnd.peer.handle(QStringLiteral("GET"), DemoPos::picturesPath() + name,
                            [picture, name, sent = false](const RecordedRequest&) mutable {
                                // The mutable capture keeps the flag inside this handler, so its
                                // name is printed on the first download only.
                                if (!sent)
                                    std::cout << "[back end] picture " << name.toStdString() << std::endl;
                                sent = true;
                                return picture;
                            });
        ++count;
    }
    return count;
}

// The subscribe tasks addressed to the demo's point of sale, oldest first.
Json inbox(const FakeBackEnd& backEnd) {
    Json tasks = Json::array();
    int number = 0;
    // number counts every recorded createTask request, including the ones skipped below, so the id
    // follows a request's position among all of them: the third request gives "task-3" even when
    // the first two were for other paths.
    for (const RecordedRequest& request : backEnd.requestsOf(FakeBackEnd::Route::createTask)) {
        ++number;
        if (!request.path.startsWith(DemoPos::inboxPath())) continue;
        const Json body = request.json();
        // Bodies that are not objects or have no payload are left out; a missing method becomes an
        // empty string.
        if (!body.is_object() || !body.contains("payload")) continue;
        tasks.push_back(Json{{"id", QStringLiteral("task-%1").arg(number).toStdString()},
                             {"method", body.value("method", "")},
                             {"payload", body["payload"]}});
    }
    return tasks;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumeno-fake-back-end"));
    quitOnTerminationSignals();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Fake authentication, payloads and terminals services on loopback for the local demo. The token "
        "password is read from LUMENO_DEMO_AUTH_PASSWORD (any password when unset)."));
    options.addHelpOption();
    const QCommandLineOption brokerFile = brokerFileOption();
    const QCommandLineOption pictures(QStringLiteral("pictures"),
                                      QStringLiteral("Folder of the demo pictures."),
                                      QStringLiteral("folder"), QStringLiteral(LUMENO_DEMO_PICTURES_DIR));
    const QCommandLineOption urlFile(QStringLiteral("url-file"),
                                     QStringLiteral("Written with the base address once listening."),
                                     QStringLiteral("path"));
    options.addOptions({brokerFile, pictures, urlFile});
    options.process(app);

    QString error;
    // Without --broker-file the path is empty and loading fails, so the option is required in
    // practice; like other usage errors this returns 2.
    const auto broker = BrokerAddress::load(options.value(brokerFile), &error);
    if (!broker) {
        std::cerr << "lumeno-fake-back-end: " << error.toStdString() << std::endl;
        return 2;
    }

    FakeBackEnd backEnd;
    backEnd.password = qEnvironmentVariable("LUMENO_DEMO_AUTH_PASSWORD");
    // The display gets the broker's address and credentials in its connect answer, with the port
    // as text.
    backEnd.connectAnswer["rabbit_mq_config"] = broker->connectConfig();
    backEnd.connectAnswer["config"]["data"]["settings_pin"] = "1234";
    backEnd.createdTaskStatus = 1;  // the point of sale takes every subscription at once
    backEnd.payloads[DemoPos::connectionCode] =
        Json{{"seconds_left", 600}, {"payload", DemoPos::pairingPayload()}};

    // The queue belongs to the point-of-sale side and exists before the display listens on it.
    backEnd.onRequest = [&](FakeBackEnd::Route route, const RecordedRequest& request) {
        if (route != FakeBackEnd::Route::connect) return;
        // Field 4 of the path split on '/': in "/a/b/c/d%201/x" the leading slash makes field 0
        // empty, so field 4 is "d%201", which percent-decoding turns into "d 1".
        const QString displayId =
            QUrl::fromPercentEncoding(request.path.section(QLatin1Char('/'), 4, 4).toUtf8());
        // The simulator publishes to the display id plus this same suffix, so the two names must
        // stay in step.
        const QString queue = displayId + QStringLiteral("-lumeno-app");
        // A fresh blocking connection per connect, closed when amqp leaves scope; the event loop
        // waits for it, up to the 5 s connect timeout if the broker is unreachable.
        DemoAmqp amqp;
        QString why;
        if (amqp.open(*broker, &why) && amqp.declareQueue(queue, &why)) {
            std::cout << "[back end] display " << displayId.toStdString() << " connected; queue "
                      << queue.toStdString() << " ready" << std::endl;
        } else {
            std::cerr << "[back end] cannot declare " << queue.toStdString() << ": " << why.toStdString()
                      << std::endl;
        }
    };
    // The handler captures backEnd by reference, which stays valid because backEnd lives until
    // main returns after the event loop.
    backEnd.peer.handle(QStringLiteral("GET"), DemoPos::inboxPath(),
                        [&](const RecordedRequest&) { return ScriptedAnswer::json(200, inbox(backEnd)); });

    if (!backEnd.start()) {
        std::cerr << "lumeno-fake-back-end: cannot listen on loopback" << std::endl;
        return 1;
    }
    // Pictures are registered once listening, and the URL file is written only after them, so a
    // reader of that file finds the pictures already served.
    const int served = servePictures(backEnd, options.value(pictures));
    std::cout << "[back end] listening on " << backEnd.baseUrl().toStdString() << ", " << served
              << " pictures" << std::endl;
    if (options.isSet(urlFile) && !writeText(options.value(urlFile), backEnd.baseUrl().toUtf8())) {
        std::cerr << "lumeno-fake-back-end: cannot write " << options.value(urlFile).toStdString()
                  << std::endl;
        return 1;
    }
    return app.exec();
}
