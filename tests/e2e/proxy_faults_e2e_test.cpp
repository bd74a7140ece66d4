#include <gtest/gtest.h>

#include "broker_faults_fixture.h"
#include "tcp_proxy.h"

// A proxy between the display and the broker that stalls, resets and cuts mid-frame.
namespace {

[[maybe_unused]] testing::Environment* const brokerEnvironment =
    testing::AddGlobalTestEnvironment(new RabbitBrokerEnvironment);

// The display reaches the broker through the proxy only.
TEST_F(BrokerFaultsE2E, ProxyStallsResetsAndCutsMidFrame) {
    TcpProxy proxy(broker().port());
    ASSERT_TRUE(proxy.start());
    ASSERT_NO_FATAL_FAILURE(startDisplay(proxy.port()));

    ASSERT_NO_FATAL_FAILURE(expectRecovers(QStringLiteral("reset"), [&] { proxy.resetAll(); }));
    // The delivery that is cut may be lost with the connection; the next context is shown.
    ASSERT_NO_FATAL_FAILURE(expectRecovers(QStringLiteral("cut"), [&] {
        proxy.cutNextDownstream();
        ASSERT_TRUE(broker().publish(queue, display->contextMessage(QStringLiteral("lost"))));
    }));
    EXPECT_EQ(proxy.cuts(), 1);
    ASSERT_NO_FATAL_FAILURE(expectRecovers(
        QStringLiteral("stall"), [&] { proxy.setStalled(true); }, [&] { proxy.setStalled(false); }));
    ASSERT_NO_FATAL_FAILURE(expectRecovers(QStringLiteral("reset-after-stall"), [&] { proxy.resetAll(); }));
}

}  // namespace
