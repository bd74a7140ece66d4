/*
 * Tests BootLogger on its own: the environment flag parser, step() on success, failure, a
 * synchronous throw and a time-out, the hung hint and the fallback after a failed write. The
 * fixture captures each written line without its "[BOOT +Nms] " prefix. resetForTesting in
 * TearDown clears the singleton's writer and step record between tests. Sleeps inside step bodies
 * end only when the test advances the virtual clock.
 */
#include "app/tools/boot_logger.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "await.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {
class BootLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        boot().setStdoutWriterForTesting([this](const QByteArray& line) {
            lines << QString::fromUtf8(line).trimmed().remove(
                QRegularExpression(QStringLiteral("^\\[BOOT \\+\\d+ms\\] ")));
            return true;
        });
    }
    void TearDown() override { boot().resetForTesting(); }
    static BootLogger& boot() { return BootLogger::instance(); }

    // Blocks on a Task<T> through awaitTask and hands back its value.
    template <class T>
    T await(Task<T> task) {
        return awaitTask(std::move(task));
    }

    QStringList lines;
    VirtualClock clock;
};
}  // namespace

TEST_F(BootLoggerTest, EnvFlagTable) {
    // Only exact "1" and the shown case variants of "true" count as set; leading or trailing
    // spaces, other words, "0" and the empty string do not.
    const std::pair<const char*, bool> cases[] = {
        {"1", true},    {"true", true}, {"TRUE", true}, {"True", true},   {" 1", false},
        {"yes", false}, {"on", false},  {"0", false},   {"true ", false}, {"", false}};
    for (const auto& [value, expected] : cases) {
        qputenv("LUMENO_TEST_FLAG", value);
        EXPECT_EQ(BootLogger::envFlag("LUMENO_TEST_FLAG"), expected) << value;
    }
    // Once the variable is unset, envFlag reports false.
    qunsetenv("LUMENO_TEST_FLAG");
    EXPECT_FALSE(BootLogger::envFlag("LUMENO_TEST_FLAG"));
}

TEST_F(BootLoggerTest, StepOkAndFailWithContinue) {
    auto ok = await(boot().step<int>(QStringLiteral("a"), []() -> Task<int> { co_return 5; }));
    EXPECT_EQ(ok, 5);
    // This lambda has no co_await or co_return, so it throws when called. With
    // continue-after-error as the last argument, the failure is caught and the step yields an
    // empty optional.
    auto failed = await(boot().step<int>(
        QStringLiteral("b"), []() -> Task<int> { throw std::runtime_error("broken"); }, {}, true));
    EXPECT_FALSE(failed);
    // Six lines: begin and ok for a, then begin, fail, stack and continue for b; lines[2] is b's
    // STEP_BEGIN and is left unchecked.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "STEP_BEGIN a");
    EXPECT_TRUE(lines[1].startsWith("STEP_OK a took=")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].contains(QRegularExpression("^STEP_FAIL b took=\\d+ms error=broken$")))
        << lines[3].toStdString();
    // The stack is written as one entry, with newlines after its "STACK b" header.
    EXPECT_TRUE(lines[4].startsWith("STACK b\n"));
    EXPECT_EQ(lines[5], "STEP_CONTINUE_AFTER_ERROR b");
    // After a step ends, pass or fail, no current step is recorded.
    EXPECT_FALSE(boot().currentStep());
}

TEST_F(BootLoggerTest, SynchronousThrowIsAFailedStepAndRaisesWithoutContinue) {
    // A plain function that throws on call, not a coroutine, so step must catch the throw from the
    // call itself.
    std::function<Task<void>()> throwsAtOnce = []() -> Task<void> { throw std::logic_error("at once"); };
    // Without the continue flag the error is rethrown after STEP_FAIL is logged, and no continue
    // line is written.
    EXPECT_THROW(await(boot().step(QStringLiteral("c"), throwsAtOnce)), std::logic_error);
    EXPECT_TRUE(lines.filter("STEP_FAIL c").size() == 1);
    EXPECT_TRUE(lines.filter("STEP_CONTINUE_AFTER_ERROR").isEmpty());
}

TEST_F(BootLoggerTest, TimeOutFailsTheStepButTheBodyRunsOn) {
    bool bodyEnded = false;
    bool stepEnded = false;
    std::optional<bool> result;
    auto run = [&]() -> Task<void> {
        result = co_await boot().step(
            QStringLiteral("slow"),
            [&bodyEnded]() -> Task<void> {
                co_await sleepFor(8s);
                bodyEnded = true;
            },
            5s, true);
        stepEnded = true;
    };
    auto task = run();
    // At 4999ms the 5s limit has not passed, so the step is still waiting.
    clock.advance(4999ms);
    EXPECT_FALSE(stepEnded);
    // The last millisecond reaches the limit: the step ends with false while the 8s body is still
    // asleep.
    clock.advance(1ms);
    EXPECT_TRUE(stepEnded);
    EXPECT_EQ(result, false);
    EXPECT_EQ(lines.filter("error=Boot step timed out: slow").size(), 1);
    EXPECT_FALSE(bodyEnded);
    // At 8s in total the body wakes and finishes, although its step already gave up.
    clock.advance(3s);
    EXPECT_TRUE(bodyEnded);
}

// The step gives up waiting at its limit; the body's captures must live until the body ends.
TEST_F(BootLoggerTest, ATimedOutBodyKeepsItsCapturesUntilItEnds) {
    std::weak_ptr<int> voidState;
    std::weak_ptr<int> typedState;
    std::optional<bool> voidResult;
    std::optional<std::optional<int>> typedResult;
    auto run = [&]() -> Task<void> {
        auto state = std::make_shared<int>(0);
        voidState = state;
        voidResult = co_await boot().step(
            QStringLiteral("slow"),
            [state = std::move(state)]() -> Task<void> {
                co_await sleepFor(8s);
                ++*state;
            },
            5s, true);
        // The first pointer was moved into the first body. Assigning a fresh one gives the second
        // step its own state.
        state = std::make_shared<int>(0);
        typedState = state;
        typedResult = co_await boot().step<int>(
            QStringLiteral("slow typed"),
            [state = std::move(state)]() -> Task<int> {
                co_await sleepFor(8s);
                co_return ++*state;
            },
            1s, true);
    };
    auto task = run();
    // At 5s the void step reaches its limit, but its body sleeps until 8s and still holds state.
    clock.advance(5s);
    EXPECT_EQ(voidResult, false);
    ASSERT_FALSE(voidState.expired());
    // At 6s the typed step's 1s limit, counted from 5s, passes. The inner optional is empty: the
    // step produced no value, and the outer one only marks that it ended.
    clock.advance(1s);
    EXPECT_EQ(typedResult, std::optional<std::optional<int>>(std::optional<int>()));
    EXPECT_EQ(lines.filter("error=Boot step timed out: slow").size(), 2);
    ASSERT_FALSE(typedState.expired());
    // At 8s the void body ends and lets go of its capture. The typed body started at 5s and sleeps
    // until 13s, so its count is still 0.
    clock.advance(2s);
    EXPECT_TRUE(voidState.expired());  // that body has ended and let its captures go
    ASSERT_FALSE(typedState.expired());
    EXPECT_EQ(*typedState.lock(), 0);
    // At 14s the typed body has ended, at 13s, and released its capture.
    clock.advance(6s);
    EXPECT_TRUE(typedState.expired());
}

TEST_F(BootLoggerTest, HungHintNamesTheRunningStepOnly) {
    // With no step running, the hint writes nothing.
    boot().markHungHint();
    EXPECT_TRUE(lines.isEmpty());
    // begin logs STEP_BEGIN as lines[0] and returns the start stamp that end takes.
    const auto startedAt = boot().begin(QStringLiteral("hanging"));
    boot().markHungHint();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(QRegularExpression(
        "^HUNG_HINT current_step=hanging started_at=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")))
        << lines[1].toStdString();
    // The end of another step leaves the record alone.
    boot().end(QStringLiteral("other"), startedAt, true);
    EXPECT_EQ(boot().currentStep(), QStringLiteral("hanging"));
    boot().end(QStringLiteral("hanging"), startedAt, true);
    EXPECT_FALSE(boot().currentStep());
}

TEST_F(BootLoggerTest, FailedStdoutWriteFallsBackToDebugOutputOnly) {
    int writes = 0;
    // The writer reports failure on its first call. The logger then stops calling it, so "two"
    // never reaches it.
    boot().setStdoutWriterForTesting([&writes](const QByteArray&) {
        ++writes;
        return false;
    });
    boot().log(QStringLiteral("one"));
    boot().log(QStringLiteral("two"));
    EXPECT_EQ(writes, 1);
}
