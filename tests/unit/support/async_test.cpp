/*
 * Tests the service locator's lifetimes and the coroutine helpers: timeouts, a completer shared by
 * several waiters, and periodic timers. Each async test creates a VirtualClock, so sleeps and
 * timers move on only when the test calls advance. That lets each assertion sit at an exact
 * virtual time.
 */
#include "support/utils/async.h"

#include <gtest/gtest.h>

#include "support/app/di.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

namespace {
struct Counter {
    int value = 0;
};

// Finishes only after the clock has been advanced by delay.
Task<int> valueAfter(std::chrono::milliseconds delay, int value) {
    co_await sleepFor(delay);
    co_return value;
}
}  // namespace

TEST(ServiceLocator, LazySingletonFactoryAndParams) {
    ServiceLocator locator;
    int made = 0;
    locator.registerLazySingleton<Counter>([&made] {
        ++made;
        return std::make_shared<Counter>();
    });
    // A lazy singleton's factory is not called before the first get. It then runs once, so both
    // gets return the same pointer.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(locator.get<Counter>(), locator.get<Counter>());
    EXPECT_EQ(made, 1);

    locator.registerFactory<std::string>([] { return std::make_shared<std::string>("x"); });
    // registerFactory builds a new object on every get, so the two pointers differ.
    EXPECT_NE(locator.get<std::string>(), locator.get<std::string>());

    locator.registerFactoryParam<std::pair<int, int>, int, int>(
        [](int a, int b) { return std::make_shared<std::pair<int, int>>(a, b); });
    EXPECT_EQ(*(locator.get<std::pair<int, int>>(3, 4)), std::make_pair(3, 4));

    EXPECT_TRUE(locator.isRegistered<Counter>());
    locator.unregister<Counter>();
    EXPECT_FALSE(locator.isRegistered<Counter>());
    // Once the type is unregistered, get throws std::logic_error.
    EXPECT_THROW(locator.get<Counter>(), std::logic_error);
}

TEST(Async, TimeoutFailsButBodyRunsOn) {
    VirtualClock clock;
    bool bodyEnded = false;
    auto body = [&bodyEnded]() -> Task<int> {
        co_await sleepFor(10s);
        bodyEnded = true;
        co_return 1;
    };
    std::exception_ptr failure;
    // The lambda outlives the coroutine: its frame refers to the captures.
    auto run = [&]() -> Task<void> {
        try {
            // withTimeout fails the awaiting side at 5s with the given message, while body's own
            // 10s sleep keeps running.
            co_await withTimeout(body(), 5s, QStringLiteral("too slow"));
        } catch (...) {
            failure = std::current_exception();
        }
    };
    auto task = run();
    clock.advance(4999ms);
    EXPECT_FALSE(failure);
    clock.advance(1ms);
    ASSERT_TRUE(failure);
    EXPECT_EQ(errorText(failure), "too slow");
    // At the timeout the body is still asleep; it only finishes 5s later, at 10s.
    EXPECT_FALSE(bodyEnded);
    clock.advance(5s);
    EXPECT_TRUE(bodyEnded);
}

TEST(Async, CompleterServesEveryWaiterOnce) {
    VirtualClock clock;
    Completer<int> completer;
    std::vector<int> seen;
    auto waiter = [&seen](Future<int> future) -> Task<void> { seen.push_back(co_await future); };
    waiter(completer.future());
    waiter(completer.future());
    // Both earlier waiters receive 7. A second complete returns false and does not change the
    // value.
    EXPECT_TRUE(completer.complete(7));
    EXPECT_FALSE(completer.complete(8));
    // A waiter that starts after completion still gets the stored 7, so each waiter ends up with
    // the same value.
    waiter(completer.future());
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 7}));
}

TEST(Async, PeriodicTimerFirstTicksOnePeriodLater) {
    VirtualClock clock;
    int ticks = 0;
    auto timer = clock.periodic(1s, [&ticks] { ++ticks; });
    EXPECT_EQ(ticks, 0);
    clock.advance(999ms);
    EXPECT_EQ(ticks, 0);
    // The first tick comes one full period after the start, then one per second: 1 + 3 = 4. After
    // cancel, no more ticks come.
    clock.advance(1ms);
    EXPECT_EQ(ticks, 1);
    clock.advance(3s);
    EXPECT_EQ(ticks, 4);
    timer.cancel();
    clock.advance(3s);
    EXPECT_EQ(ticks, 4);
    int result = 0;
    auto wait = [&]() -> Task<void> { result = co_await valueAfter(2s, 5); };
    auto task = wait();
    clock.advance(2s);
    EXPECT_EQ(result, 5);
}
