#include "support/app/di.h"

#include <gtest/gtest.h>

#include "support/app/setup_support_di.h"
#include "support/utils/utils_timer.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {

class DiTest : public ::testing::Test {
protected:
    void SetUp() override { di.reset(); }
    void TearDown() override { di.reset(); }
    VirtualClock clock;
};

// Look-ups pass what a caller naturally has: a seconds literal, a lambda, a named callback.
TEST_F(DiTest, TheTimerFactoryTakesTheNaturalArgumentTypes) {
    setupSupportDI({});
    int ticks = 0;
    const auto lambda = [&ticks](UtilsTimer&) { ++ticks; };
    const UtilsTimer::Callback named = lambda;
    const std::chrono::milliseconds period = 2s;
    std::vector<std::shared_ptr<UtilsTimer>> timers;
    timers.push_back(di.get<UtilsTimer>(5s, lambda));
    timers.push_back(di.get<UtilsTimer>(5000ms, [&ticks](UtilsTimer&) { ++ticks; }));
    timers.push_back(di.get<UtilsTimer>(std::chrono::minutes(1), named));
    timers.push_back(di.get<UtilsTimer>(period, UtilsTimer::Callback(lambda)));
    EXPECT_EQ(timers[0]->period(), 5s);
    EXPECT_EQ(timers[1]->period(), 5s);
    EXPECT_EQ(timers[2]->period(), 60s);
    EXPECT_EQ(timers[3]->period(), 2s);
    EXPECT_NE(timers[0], timers[1]);  // a factory: a new timer at every look-up
    clock.advance(5s);
    EXPECT_EQ(ticks, 2 + 2);  // the two 5 s timers once, the 2 s timer twice
}

struct Pair {
    int number;
    std::string text;
};

// Without named parameters the arguments still match less references and const.
TEST_F(DiTest, AFactoryWithoutNamedParametersMatchesDecayedTypes) {
    di.registerFactoryParam<Pair, int, std::string>([](int number, std::string text) {
        return std::make_shared<Pair>(Pair{number, std::move(text)});
    });
    const std::string text = "x";
    const int number = 3;
    EXPECT_EQ(di.get<Pair>(number, text)->text, "x");
    EXPECT_EQ(di.get<Pair>(4, std::string("y"))->number, 4);
    EXPECT_THROW(di.get<Pair>(4L, text), std::logic_error);
    EXPECT_THROW(di.get<Pair>(), std::logic_error);
}

}  // namespace
