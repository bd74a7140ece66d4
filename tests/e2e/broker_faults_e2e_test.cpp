#include <gtest/gtest.h>

#include "broker_faults_fixture.h"

// The broker killed, stopped, frozen or its connection closed, one after another.
namespace {

[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

// Each fault comes after the one before it has been recovered from.
TEST_F(BrokerFaultsE2E, BrokerClosedStoppedKilledAndFrozenOneAfterAnother) {
    ASSERT_NO_FATAL_FAILURE(startDisplay(broker().port()));

    ASSERT_NO_FATAL_FAILURE(expectRecovers(QStringLiteral("close-1"),
                                           [&] { ASSERT_NO_FATAL_FAILURE(closeDisplayConnections()); }));
    ASSERT_NO_FATAL_FAILURE(expectRecovers(
        QStringLiteral("stop-app"), [&] { ASSERT_TRUE(broker().stopApp()); },
        [&] { ASSERT_TRUE(broker().startApp()); }));
    ASSERT_NO_FATAL_FAILURE(expectRecovers(
        QStringLiteral("killed"), [&] { broker().kill(); },
        [&] {
            QString error;
            ASSERT_TRUE(broker().restart(&error)) << error.toStdString();
        }));
    // Frozen with its sockets open: only the missing heartbeats tell.
    ASSERT_NO_FATAL_FAILURE(expectRecovers(
        QStringLiteral("frozen"), [&] { broker().freeze(); }, [&] { broker().thaw(); }));
    ASSERT_NO_FATAL_FAILURE(expectRecovers(QStringLiteral("close-2"),
                                           [&] { ASSERT_NO_FATAL_FAILURE(closeDisplayConnections()); }));
}

}  // namespace
