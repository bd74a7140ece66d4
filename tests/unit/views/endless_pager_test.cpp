#include "views/widgets/endless_pager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "virtual_clock.h"

using namespace std::chrono_literals;

TEST(EndlessPager, IndexIsTheNearestPageWithAHalfRoundingDown) {
    struct Case {
        qreal position;
        int count;
        int index;
    };
    const Case cases[] = {
        {0, 3, 0},    {2.5, 4, 2},  {2.51, 4, 3}, {3.4, 3, 0},       {30, 3, 0},
        {31.6, 3, 2}, {-0.6, 3, 2}, {7, 0, 0},    {700000001, 7, 1}, {qQNaN(), 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EndlessPager::indexFor(c.position, c.count), c.index) << c.position;
}

TEST(EndlessPager, PagesShowTheirItemByTheMathematicalModulus) {
    EXPECT_EQ(EndlessPager::itemOfPage(3, 3), 0);
    EXPECT_EQ(EndlessPager::itemOfPage(4, 3), 1);
    EXPECT_EQ(EndlessPager::itemOfPage(-1, 3), 2);
    EXPECT_EQ(EndlessPager::itemOfPage(5, 0), 0);
}

TEST(EndlessPager, AdvanceJumpsBackOnlyBeyondTheCount) {
    // Three images: on page 4 the pager jumps to page 1 and animates to 2.
    auto advance = EndlessPager::advanceFrom(4, 3, true);
    ASSERT_TRUE(advance);
    EXPECT_EQ(advance->jumpTo, 1);
    EXPECT_EQ(advance->animateTo, 2);
    // On page 3 (not beyond 3) it just moves on.
    advance = EndlessPager::advanceFrom(3.2, 3, true);
    ASSERT_TRUE(advance);
    EXPECT_FALSE(advance->jumpTo);
    EXPECT_EQ(advance->animateTo, 4);
    // From the promotion pager's start page 10n: to page 0, then page 1.
    advance = EndlessPager::advanceFrom(20, 2, false);
    ASSERT_TRUE(advance);
    EXPECT_EQ(advance->jumpTo, 0);
    EXPECT_EQ(advance->animateTo, 1);
    // No items, or a single promotion, stay put; a single idle image still advances.
    EXPECT_FALSE(EndlessPager::advanceFrom(0, 0, true));
    EXPECT_FALSE(EndlessPager::advanceFrom(10, 1, false));
    EXPECT_EQ(EndlessPager::advanceFrom(0, 1, true)->animateTo, 1);
}

TEST(EndlessPager, TicksEverySixSecondsCountedFromTheLastPageChange) {
    VirtualClock clock;
    EndlessPager pager;
    pager.setCount(3);
    QSignalSpy animations(&pager, &EndlessPager::animateRequested);
    pager.startAutoScroll();
    clock.advance(5999ms);
    EXPECT_EQ(animations.size(), 0);
    clock.advance(1ms);
    ASSERT_EQ(animations.size(), 1);
    EXPECT_EQ(animations.at(0).at(0).toInt(), 1);
    EXPECT_EQ(animations.at(0).at(1).toInt(), 500);

    // A swipe at 3 s restarts the wait.
    clock.advance(3000ms);
    pager.setPosition(2);
    pager.startAutoScroll();
    clock.advance(5999ms);
    EXPECT_EQ(animations.size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(animations.size(), 2);

    pager.stopAutoScroll();
    clock.advance(12000ms);
    EXPECT_EQ(animations.size(), 2);
}

TEST(EndlessPager, ACountChangeMovesTheIndexOntoTheNewCount) {
    EndlessPager pager;
    pager.setCount(5);
    pager.setPosition(4);
    EXPECT_EQ(pager.currentIndex(), 4);
    QSignalSpy changes(&pager, &EndlessPager::currentIndexChanged);
    pager.setCount(3);  // an image failed
    EXPECT_EQ(pager.currentIndex(), 1);
    EXPECT_EQ(changes.size(), 1);
}
