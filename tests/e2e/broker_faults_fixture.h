#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUuid>
#include <functional>
#include <iostream>
#include <memory>

#include "await.h"
#include "display_process.h"
#include "peers/fake_back_end.h"
#include "rabbit_broker.h"

// The real display against faults made from outside its process. After each the display must listen
// again by itself, and a context published then must be applied and shown (the main view's
// "ScreenParams" line follows the applied context).
inline RabbitBroker& broker() {
    return RabbitBrokerEnvironment::broker();
}

constexpr int kRecoveryLimitMs = 90000;

class BrokerFaultsE2E : public ::testing::Test {
protected:
    void TearDown() override {
        broker().thaw();
        if (!broker().isRunning()) broker().restart();
        display.reset();
        broker().deleteQueue(queue);
    }

    // The display paired and consuming, its broker address `port` (the broker's or a proxy's).
    // `beforeStart` scripts the back end.
    void startDisplay(quint16 port, const std::function<void()>& beforeStart = {}) {
        ASSERT_TRUE(backEnd.start());
        backEnd.password = QStringLiteral("faults-pass");
        backEnd.createdTaskStatus = TaskStatusDone;
        backEnd.connectAnswer["rabbit_mq_config"] = Json{{"user", broker().user().toStdString()},
                                                         {"password", broker().password().toStdString()},
                                                         {"vhost", broker().vhost().toStdString()},
                                                         {"host", "127.0.0.1"},
                                                         {"port", QString::number(port).toStdString()}};
        display = std::make_unique<DisplayProcess>(QUuid::createUuid().toString(QUuid::WithoutBraces));
        queue = display->queue();
        ASSERT_TRUE(broker().declareQueue(queue));
        ASSERT_TRUE(display->prepare(backEnd, backEnd.password));
        if (beforeStart) beforeStart();
        ASSERT_TRUE(display->start());
        ASSERT_GE(display->waitForLine(0, QStringLiteral("onConsumer Channel"), 60000), 0)
            << display->diagnostics().toStdString();
        ASSERT_NO_FATAL_FAILURE(expectShows(QStringLiteral("start")));
    }

    // A context published now is applied and the main view is built for it.
    void expectShows(const QString& orderId) {
        // A consumer of a connection that is gone may still be listed a moment: a message given to it
        // would be lost.
        ASSERT_TRUE(spinUntil([&] { return broker().consumerTags(queue).size() == 1; }, kEventWaitMs))
            << broker().consumerTags(queue).join(',').toStdString();
        const int from = display->mark();
        ASSERT_TRUE(broker().publish(queue, display->contextMessage(orderId)));
        const int at =
            display->waitForLine(from, QStringLiteral("orderId[") + orderId + QLatin1Char(']'), kEventWaitMs);
        ASSERT_GE(at, 0) << orderId.toStdString() << "\n" << display->diagnostics().toStdString();
        const int shown =
            display->waitForLine(at, QStringLiteral("ScreenParams isWideScreen["), kEventWaitMs);
        ASSERT_GE(shown, 0) << display->diagnostics().toStdString();
        const QString line = display->logLines()[shown];
        EXPECT_FALSE(line.contains(QStringLiteral("width[0.0]")) ||
                     line.contains(QStringLiteral("height[0.0]")))
            << line.toStdString();
        EXPECT_TRUE(display->running());
    }

    // Runs `fault`, waits for the display to lose its consumer and to consume again, then checks it shows a
    // new context.
    void expectRecovers(const QString& name, const std::function<void()>& fault,
                        const std::function<void()>& afterLoss = {}) {
        SCOPED_TRACE(name.toStdString());
        QElapsedTimer took;
        took.start();
        const int from = display->mark();
        fault();
        ASSERT_GE(
            display->waitForLine(from, QStringLiteral("Ошибка потока Rabbit consumer"), kRecoveryLimitMs), 0)
            << display->diagnostics().toStdString();
        if (afterLoss) afterLoss();
        ASSERT_GE(display->waitForLine(from, QStringLiteral("полный реконнект успешен"), kRecoveryLimitMs), 0)
            << display->diagnostics().toStdString();
        ASSERT_NO_FATAL_FAILURE(expectShows(name));
        std::cout << "[ fault    ] " << name.toStdString() << ": shown again after "
                  << took.elapsed() / 1000.0 << " s" << std::endl;
    }

    void closeDisplayConnections() {
        const auto connections = broker().connections();
        int closed = 0;
        for (const auto& connection : connections) {
            if (connection.clientName.endsWith(QStringLiteral("_lumeno-app")))
                closed += broker().closeConnection(connection.pid) ? 1 : 0;
        }
        ASSERT_GE(closed, 1);
    }

    static constexpr std::int64_t TaskStatusDone = 1;
    FakeBackEnd backEnd;
    std::unique_ptr<DisplayProcess> display;
    QString queue;
};
