/*
 * Pins down WidgetToolsFigmaModel's timing against a virtual clock: press-and-hold stepping of the
 * top offset, clamping of the offset and alpha, the one-time panel measurement, and timer cleanup
 * when the model is destroyed. A press released before any repeat adds a single 0.1 step. A press
 * held past 500 ms repeats 0.2 every 15 ms, and its release adds nothing.
 */
#include "support/libs/figma/widget_tools_figma_model.h"

#include <gtest/gtest.h>

#include "support/app/di.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {

class WidgetToolsFigmaStepTest : public ::testing::Test {
protected:
    // Resets di before each test so nothing registered by an earlier test carries over.
    void SetUp() override { di.reset(); }

    // Presses plus or minus, holds it for `held` and lets go.
    void hold(bool plus, std::chrono::milliseconds held) {
        model.startPressTimer(plus);
        clock.advance(held);
        model.stopPressTimer();
    }

    // Declared before the model, so it is built first and destroyed last; advancing it is what
    // fires the model's timers.
    VirtualClock clock;
    WidgetToolsFigmaModel model;
};

TEST_F(WidgetToolsFigmaStepTest, AHoldRepeatsAfterHalfASecondAndAShortTapStepsOnceEvenAfterIt) {
    model.startPressTimer(true);
    clock.advance(500ms);
    EXPECT_DOUBLE_EQ(model.topOffset(), 0);
    clock.advance(15ms);
    // The first repeat fires 15 ms after the 500 ms delay and adds 0.2.
    EXPECT_NEAR(model.topOffset(), 0.2, 1e-9);
    clock.advance(485ms);  // one second in all: 33 repeats
    EXPECT_NEAR(model.topOffset(), 6.6, 1e-9);
    model.stopPressTimer();
    EXPECT_NEAR(model.topOffset(), 6.6, 1e-9);  // a hold adds no tap step
    clock.advance(1s);
    EXPECT_NEAR(model.topOffset(), 6.6, 1e-9);

    // A 100 ms tap adds one 0.1 step; two taps down then take the offset back by 0.2.
    hold(true, 100ms);
    EXPECT_NEAR(model.topOffset(), 6.7, 1e-9);
    hold(false, 100ms);
    hold(false, 100ms);
    EXPECT_NEAR(model.topOffset(), 6.5, 1e-9);
    hold(false, 530ms);  // two repeats down
    EXPECT_NEAR(model.topOffset(), 6.1, 1e-9);
}

TEST_F(WidgetToolsFigmaStepTest, EachPressStartsItsOwnDelay) {
    hold(true, 400ms);
    model.startPressTimer(true);
    clock.advance(400ms);  // 800 ms since the first press, 400 ms into this one
    EXPECT_NEAR(model.topOffset(), 0.1, 1e-9);
    model.stopPressTimer();
    EXPECT_NEAR(model.topOffset(), 0.2, 1e-9);
    model.stopPressTimer();  // a second release of the same press does nothing
    EXPECT_NEAR(model.topOffset(), 0.2, 1e-9);
}

TEST_F(WidgetToolsFigmaStepTest, TheOffsetStaysWithinItsRange) {
    model.setTopOffset(3999.9);
    // Repeats at 515, 530, ... 590 ms would add 1.2, but the offset stops at its upper bound of
    // 4000.
    hold(true, 600ms);
    EXPECT_DOUBLE_EQ(model.topOffset(), 4000);
    model.setTopOffset(-5000);
    EXPECT_DOUBLE_EQ(model.topOffset(), -2000);
    hold(false, 100ms);
    EXPECT_DOUBLE_EQ(model.topOffset(), -2000);
    model.setAlpha(1.5);
    EXPECT_DOUBLE_EQ(model.alpha(), 1);
    model.setAlpha(0.456);
    EXPECT_EQ(model.alphaText(), "0.46");
}

TEST_F(WidgetToolsFigmaStepTest, ThePanelIsMeasuredOnceAndItsHeightPadsThePictureOnlyWhileHidden) {
    EXPECT_EQ(model.alphaText(), "0.70");
    EXPECT_TRUE(model.isPanelShown());
    model.measurePanel(180);
    model.measurePanel(250);
    EXPECT_DOUBLE_EQ(model.panelHeight(), 180);
    // While the panel is shown, the picture keeps 100 below it; while hidden, it adds the measured
    // 180, giving 280.
    EXPECT_DOUBLE_EQ(model.pictureBottomSpace(), 100);
    model.setPanelShown(false);
    EXPECT_DOUBLE_EQ(model.pictureBottomSpace(), 280);
}

TEST_F(WidgetToolsFigmaStepTest, ADisposedOverlayLeavesNoTimerBehind) {
    auto overlay = std::make_unique<WidgetToolsFigmaModel>();
    overlay->startPressTimer(true);
    clock.advance(600ms);
    overlay.reset();
    clock.advance(1s);  // would touch the destroyed model
    // Zero pending timers after the reset means that destroying the model cancels its running
    // repeat timer.
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

}  // namespace
