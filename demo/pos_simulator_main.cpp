// The point-of-sale side of the local demo: picks up the subscribe tasks that displays left in its inbox on
// the back end and publishes its cash-desk loop to each subscribed display's queue through the broker.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTimer>
#include <iostream>

#include "lib/broker_address.h"
#include "lib/demo_amqp.h"
#include "lib/demo_pos.h"
#include "lib/termination_signals.h"

namespace {

// Polls the back end's inbox every second for new subscribers and plays the scenario on a
// single-shot timer, publishing each step to every known display.
class PosSimulator {
public:
    // steps_ is built from backEnd_, which is set first only because it is declared before steps_;
    // reordering the fields would break this.
    PosSimulator(BrokerAddress broker, QString backEnd)
        : broker_(std::move(broker)),
          backEnd_(std::move(backEnd)),
          steps_(DemoPos::scenario(backEnd_ + DemoPos::picturesPath())) {
        inboxTimer_.setInterval(1000);
        QObject::connect(&inboxTimer_, &QTimer::timeout, [this] { readInbox(); });
        stepTimer_.setSingleShot(true);
        QObject::connect(&stepTimer_, &QTimer::timeout, [this] { next(); });
    }

    // The first poll's reply arrives on the event loop, after next() has set current_ to 0, so a
    // display found there gets the idle step at once.
    void start() {
        readInbox();
        inboxTimer_.start();
        current_ = -1;
        next();
    }

private:
    void readInbox() {
        // At most one request is in flight: if a reply takes longer than the 1 s interval, ticks
        // are skipped instead of queueing more requests.
        if (reading_) return;
        reading_ = true;
        QNetworkReply* reply = network_.get(QNetworkRequest(QUrl(backEnd_ + DemoPos::inboxPath())));
        QObject::connect(reply, &QNetworkReply::finished, [this, reply] {
            // deleteLater keeps the reply alive until this handler returns; a failed request or a
            // body that is not a JSON array is ignored and retried on the next tick.
            reply->deleteLater();
            reading_ = false;
            if (reply->error() != QNetworkReply::NoError) return;
            const QByteArray body = reply->readAll();
            const Json tasks = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
            if (!tasks.is_array()) return;
            for (const Json& task : tasks) {
                const Json payload = task.value("payload", Json::object());
                if (task.value("method", "") != "lumeno_subscribe" || !payload.is_object()) continue;
                const QString display = QString::fromStdString(payload.value("terminal_id", ""));
                // The inbox lists every task ever created, so displays_ lets each display be
                // announced and sent the current step once; a task without terminal_id is skipped.
                if (display.isEmpty() || displays_.contains(display)) continue;
                displays_.insert(display);
                std::cout << "[pos] display " << display.toStdString() << " subscribed" << std::endl;
                publish(display);  // it sees the cash desk as it is now
            }
        });
    }

    void next() {
        // Wraps around: with the 11 steps of the scenario, index 10 is followed by 0, the idle
        // slideshow; a full round lasts 14 + 6 × 2.5 + 5 + 5 + 5 + 6 = 50 s.
        current_ = (current_ + 1) % static_cast<int>(steps_.size());
        const DemoPos::Step& step = steps_[static_cast<size_t>(current_)];
        std::cout << "[pos] " << step.title.toStdString() << std::endl;
        for (const QString& display : std::as_const(displays_)) publish(display);
        // Single-shot and restarted with each step's own hold, so steps can last different times.
        stepTimer_.start(step.hold);
    }

    void publish(const QString& display) {
        // Before the first step there is no context to send.
        if (current_ < 0) return;
        const QByteArray message = DemoPos::contextMessage(
            display, steps_[static_cast<size_t>(current_)].context, QDateTime::currentDateTimeUtc());
        QString error;
        // The connection opens on first use and, after a failed publish drops it, again on the
        // next publish; while the broker is unreachable each publish logs an error and its message
        // is not sent.
        if (!amqp_.isOpen() && !amqp_.open(broker_, &error)) {
            std::cerr << "[pos] broker: " << error.toStdString() << std::endl;
            return;
        }
        // Same queue name the back end declared on connect: the display id plus the same suffix.
        if (!amqp_.publish(display + QStringLiteral("-lumeno-app"), message, &error)) {
            std::cerr << "[pos] " << error.toStdString() << std::endl;
        }
    }

    BrokerAddress broker_;
    QString backEnd_;
    std::vector<DemoPos::Step> steps_;
    int current_ = -1;
    QSet<QString> displays_;
    DemoAmqp amqp_;
    QNetworkAccessManager network_;
    QTimer inboxTimer_;
    QTimer stepTimer_;
    bool reading_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumeno-pos-simulator"));
    quitOnTerminationSignals();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Point-of-sale simulator of the local demo."));
    options.addHelpOption();
    const QCommandLineOption brokerFile = brokerFileOption();
    const QCommandLineOption backEnd(QStringLiteral("back-end"),
                                     QStringLiteral("Base address of the fake back end."),
                                     QStringLiteral("url"));
    const QCommandLineOption printPayload(
        QStringLiteral("print-pairing-payload"),
        QStringLiteral("Prints the pairing payload of this point of sale (the "
                       "display's command-line argument) and ends."));
    const QCommandLineOption printCode(
        QStringLiteral("print-connection-code"),
        QStringLiteral("Prints the connection code of this point of sale and ends."));
    options.addOptions({brokerFile, backEnd, printPayload, printCode});
    options.process(app);
    // These answer before the broker file is read, so they work without a broker; with both set,
    // the payload is printed.
    if (options.isSet(printPayload) || options.isSet(printCode)) {
        std::cout << (options.isSet(printPayload) ? DemoPos::pairingPayload().dump()
                                                  : DemoPos::connectionCode.toStdString())
                  << std::endl;
        return 0;
    }

    QString error;
    const auto broker = BrokerAddress::load(options.value(brokerFile), &error);
    // Usage errors end with 2; the message names --back-end only when the broker file loaded.
    if (!broker || !options.isSet(backEnd)) {
        std::cerr << "lumeno-pos-simulator: " << (broker ? "--back-end is required" : error.toStdString())
                  << std::endl;
        return 2;
    }
    PosSimulator simulator(*broker, options.value(backEnd));
    simulator.start();
    return app.exec();
}
