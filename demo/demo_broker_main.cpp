// A private RabbitMQ broker for the local demo, on loopback, in a temp folder of its own; stopped with
// everything it started when this program ends (SIGINT, SIGTERM or SIGHUP), and by its watchdog when this
// program dies.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <iostream>

#include "lib/broker_address.h"
#include "lib/termination_signals.h"
#include "peers/rabbit_broker.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumeno-demo-broker"));
    quitOnTerminationSignals();

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Private RabbitMQ broker on loopback for the local demo."));
    options.addHelpOption();
    const QCommandLineOption addressFile(QStringLiteral("address-file"),
                                         QStringLiteral("Written (mode 0600) with the broker's address and "
                                                        "credentials once it accepts connections."),
                                         QStringLiteral("path"));
    options.addOption(addressFile);
    options.process(app);
    if (!options.isSet(addressFile)) {
        std::cerr << "lumeno-demo-broker: --address-file is required" << std::endl;
        return 2;
    }

    QString error;
    auto broker = RabbitBroker::startNew(QStringLiteral("lumeno-demo"), 3, &error);
    if (!broker) {
        std::cerr << "lumeno-demo-broker: " << error.toStdString() << std::endl;
        return 1;
    }
    const BrokerAddress address{broker->host(), broker->port(), broker->vhost(), broker->user(),
                                broker->password()};
    if (!address.save(options.value(addressFile))) {
        std::cerr << "lumeno-demo-broker: cannot write " << options.value(addressFile).toStdString()
                  << std::endl;
        return 1;
    }
    const int result = app.exec();
    broker->stop();
    std::cout << "[ broker   ] stopped" << std::endl;
    return result;
}
