/*
 * Keeps the program's single broker in a file-local pointer: SetUp() starts it, broker() hands it
 * out, and TearDown() destroys it, printing the stop time.
 */
#include "rabbit_broker.h"

#include <QElapsedTimer>
#include <iostream>

namespace {
std::unique_ptr<RabbitBroker> sharedBroker;
}

void RabbitBrokerEnvironment::SetUp() {
    QString error;
    sharedBroker = RabbitBroker::startNew(QStringLiteral("lumeno-test"), 3, &error);
    if (sharedBroker) return;
    sharedBroker = std::make_unique<RabbitBroker>();  // stopped, so that broker() stays usable
    FAIL() << error.toStdString();
}

void RabbitBrokerEnvironment::TearDown() {
    QElapsedTimer clock;
    clock.start();
    sharedBroker.reset();
    std::cout << "[ broker   ] stopped in " << clock.elapsed() / 1000.0 << " s" << std::endl;
}

RabbitBroker& RabbitBrokerEnvironment::broker() {
    // Dereferences the pointer, so it is only valid from SetUp() until TearDown() resets it.
    return *sharedBroker;
}
