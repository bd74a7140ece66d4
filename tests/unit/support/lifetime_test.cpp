/*
 * Checks Lifetime and the guards it hands out. A guard converts to true until its Lifetime is
 * destroyed or end() is called, and to false afterwards, and this holds for copies captured in
 * lambdas and coroutine frames. The coroutine test uses a Completer to resume two spawned tasks
 * after one of their owners is gone.
 */
#include "support/utils/lifetime.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>

#include "support/utils/async.h"

namespace {
// An owner whose coroutine outlives it unless the guard stops it.
struct Owner {
    QString name;
    Lifetime lifetime;

    Task<void> touchAfter(Future<> signal, QStringList& log) {
        // The guard is taken before suspending so it lives in the coroutine frame, and it is
        // checked before touching name, which is destroyed along with the Owner.
        const auto alive = lifetime.guard();
        co_await signal;
        if (alive)
            log << name;
        else
            log << QStringLiteral("skipped");
    }
};
}  // namespace

TEST(Lifetime, EveryGuardTurnsFalseWhenTheLifetimeEnds) {
    std::optional<Lifetime> lifetime(std::in_place);
    const auto guard = lifetime->guard();
    const auto callback = [alive = lifetime->guard()] { return static_cast<bool>(alive); };
    EXPECT_TRUE(guard);
    EXPECT_TRUE(callback());

    lifetime.reset();
    EXPECT_FALSE(guard);
    EXPECT_FALSE(callback());
}

// A destructor ends the Lifetime before its own work, which may resume the callbacks.
TEST(Lifetime, EndTurnsEveryGuardFalseAtOnce) {
    Lifetime lifetime;
    const auto guard = lifetime.guard();
    lifetime.end();
    EXPECT_FALSE(guard);
    // A guard taken after end() is false from the start.
    EXPECT_FALSE(lifetime.guard());
}

TEST(Lifetime, ACoroutineResumedAfterItsOwnerEndedLeavesItAlone) {
    Completer<> signal;
    QStringList log;
    auto kept = std::make_unique<Owner>();
    kept->name = QStringLiteral("kept");
    auto gone = std::make_unique<Owner>();
    spawn(gone->touchAfter(signal.future(), log));
    spawn(kept->touchAfter(signal.future(), log));

    gone.reset();
    signal.complete();
    // The expected order requires the tasks to resume in the order they were spawned.
    EXPECT_EQ(log, QStringList({QStringLiteral("skipped"), QStringLiteral("kept")}));
}
