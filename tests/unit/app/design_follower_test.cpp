/*
 * Tests that DesignFollower runs its callback once per design update event and, in follow mode,
 * once per display scale change. Destroying it must unsubscribe it from both the event bus and the
 * scale service.
 */
#include "app/tools/design_follower.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/models/events.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

namespace {
class DesignFollowerTest : public ::testing::Test {
protected:
    // The container is reset and both services are registered anew, so each test starts with no
    // subscribers or listeners.
    void SetUp() override {
        di.reset();
        di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
        di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    }
    void TearDown() override { di.reset(); }

    static void designUpdate() { di.get<ToolsEventBus>()->post(EventDesignUpdate{}); }
    static void scaleChange() { di.get<ServiceDisplayScale>()->init(QSizeF(1280, 1024)); }
};
}  // namespace

TEST_F(DesignFollowerTest, CallsBackOncePerChangeItFollowsAndNeverAfterItEnds) {
    const struct Case {
        DesignFollower::Scale scale;
        int afterDesign;
        int afterScale;
    } cases[] = {
        {DesignFollower::Scale::follow, 1, 2},
        {DesignFollower::Scale::ignore, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scale));
        int calls = 0;
        // The follower is held in an optional so that reset() can destroy it mid-loop, before the
        // later events are posted.
        std::optional<DesignFollower> follower(
            std::in_place, [&calls] { ++calls; }, c.scale);
        designUpdate();
        EXPECT_EQ(calls, c.afterDesign);
        scaleChange();
        EXPECT_EQ(calls, c.afterScale);

        follower.reset();
        designUpdate();
        scaleChange();
        EXPECT_EQ(calls, c.afterScale);
        EXPECT_EQ(di.get<ServiceDisplayScale>()->listenerCount(), 0u);
        EXPECT_EQ(di.get<ToolsEventBus>()->subscriberCount(), 0u);
    }
}

TEST_F(DesignFollowerTest, FollowsNothingThatIsNotRegistered) {
    // After the reset no services are registered. Building and destroying a follower must then
    // neither call back nor throw.
    di.reset();
    int calls = 0;
    {
        DesignFollower follower([&calls] { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}
