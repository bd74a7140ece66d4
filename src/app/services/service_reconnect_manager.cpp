/*
 * Runs one full reconnect at a time by calling the stop, connect and subscribe steps in that
 * order. requestFullReconnect debounces callers and keeps only the newest reason in pendingReason,
 * then starts runFullReconnect. Each step goes through runStep under the stepLimit timeout. A
 * failed run raises attempt and arms retryTimer with a growing delay, and a successful run sets
 * attempt back to zero. isRunning blocks overlapping runs: a request made during a run sets
 * repeatQueued and is replayed through requestFullReconnect once the run ends. The steps come from
 * defaultSteps, which looks services up in `di`, or are injected.
 */
#include "app/services/service_reconnect_manager.h"

#include <stdexcept>

#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"

namespace {

// Log prefix that carries the reason, so each run's lines can be told apart.
QString tag(const QString& reason) {
    return QStringLiteral("ServiceReconnectManager[%1]: ").arg(reason);
}

}  // namespace

ServiceReconnectManager::Steps ServiceReconnectManager::defaultSteps() {
    Steps steps;
    steps.isPaired = [] {
        // Pairing needs both a registered ServicePayloads and a root payload; without either,
        // requests and runs return early.
        return di.isRegistered<ServicePayloads>() && di.get<ServicePayloads>()->rootPayload().has_value();
    };
    // Passes suppressReconnect = false to the listener.
    steps.stopListen = []() -> Task<void> { co_await di.get<ServiceRabbit>()->stopListen(false); };
    steps.sendConnect = []() -> Task<void> { co_await di.get<ServiceTerminals>()->sendConnect(false); };
    steps.subscribe = [](QString reason) -> Task<void> {
        auto terminals = di.get<ServiceTerminals>();
        // Arguments are isShowDefaultErrors = false and restartTimerOnSuccess = true. An empty
        // result is turned into an exception so the run treats it as a failure.
        auto task = co_await terminals->sendSubscribe(false, true, reason);
        if (!task) throw std::logic_error("sendSubscribe вернул null");
    };
    steps.setReconnectInProgress = [](bool value) {
        if (di.isRegistered<ServiceRabbit>()) di.get<ServiceRabbit>()->reconnectInProgress = value;
    };
    steps.isListening = [] {
        // With no listener registered this counts as listening, so no follow-up run is requested.
        return !di.isRegistered<ServiceRabbit>() || di.get<ServiceRabbit>()->hasActiveConsumer();
    };
    return steps;
}

ServiceReconnectManager::ServiceReconnectManager(Steps steps) : steps_(std::move(steps)) {}

ServiceReconnectManager::~ServiceReconnectManager() {
    // Ending the lifetime first makes a run that is suspended in a step see `alive` as false and
    // return without touching this object.
    lifetime_.end();
    cancelPending();
}

// Worked values: 0 failures gives 1 s, 1 gives 2 s, 3 gives 8 s and 5 gives 32 s. 6 or more gives
// 60 s straight away, which also keeps the shift small. Negative counts are clamped to 0, giving 1
// s.
std::chrono::seconds ServiceReconnectManager::retryDelay(int failures) {
    if (failures >= 6) return maxRetryDelay;
    return std::min(maxRetryDelay, std::chrono::seconds(1LL << std::max(failures, 0)));
}

void ServiceReconnectManager::requestFullReconnect(const QString& reason) {
    if (disposed) return;
    if (!steps_.isPaired()) {
        logI(tag(reason) + QStringLiteral("pluginConnectionData == null, пропускаем"));
        return;
    }
    logI(tag(reason) + QStringLiteral("запрос полного реконнекта"));
    // Each request overwrites the reason, so the newest one wins.
    pendingReason = reason;
    // Restarting the timer on every request merges bursts: requests at 0 s and 1.5 s lead to a
    // single run at 3.5 s.
    if (debounceTimer) debounceTimer->cancel();
    debounceTimer = Clock::instance().singleShot(debounceDelay, [this, reason] {
        const QString next = pendingReason.value_or(reason);
        pendingReason.reset();
        debounceTimer.reset();
        spawn(runFullReconnect(next));
    });
}

Task<void> ServiceReconnectManager::runFullReconnect(const QString& reasonRef) {
    const QString reason = reasonRef;  // the caller's text may not outlive the first suspension
    if (disposed) co_return;
    // Every road into a run (request, retry, the subscription timer) stops here once unpaired: a run
    // would only stop the listener and fail.
    if (!steps_.isPaired()) {
        logI(tag(reason) + QStringLiteral("pluginConnectionData == null, пропускаем"));
        co_return;
    }
    // A run that finds another in progress only records a repeat with its reason; it does not
    // wait.
    if (isRunning) {
        logI(tag(reason) + QStringLiteral("реконнект уже выполняется, поставим в очередь повтор"));
        repeatQueued = true;
        pendingReason = reason;
        co_return;
    }
    isRunning = true;
    // A starting run replaces any pending retry or debounce, so neither can start a second run
    // behind it.
    if (retryTimer) retryTimer->cancel();
    retryTimer.reset();
    if (debounceTimer) debounceTimer->cancel();
    debounceTimer.reset();
    logI(tag(reason) + QStringLiteral("старт полного реконнекта attempt[%1]").arg(attempt + 1));
    steps_.setReconnectInProgress(true);

    // The guard is taken before the first suspension and checked after all three steps have
    // finished.
    const auto alive = lifetime_.guard();
    std::exception_ptr failure;
    try {
        co_await runStep(steps_.stopListen, reason, QStringLiteral("stopListen"));
        co_await runStep(steps_.sendConnect, reason, QStringLiteral("sendConnect"));
        auto subscribe = steps_.subscribe;
        // Binds the reason so that subscribe fits runStep's no-argument step type.
        std::function<Task<void>()> subscribeStep = [subscribe, reason]() { return subscribe(reason); };
        co_await runStep(subscribeStep, reason, QStringLiteral("lumeno_subscribe"));
    } catch (...) {
        failure = std::current_exception();
    }
    // If the object was destroyed during a step, the run returns without touching its members.
    if (!alive) co_return;

    // Whatever happens while reporting, the flags are cleared.
    struct ClearFlags {
        ServiceReconnectManager* self;
        ~ClearFlags() {
            self->steps_.setReconnectInProgress(false);
            self->isRunning = false;
        }
    };
    {
        ClearFlags clear{this};
        if (!failure) {
            // Success resets the backoff, so the next failure waits retryDelay(1) = 2 s.
            attempt = 0;
            logI(tag(reason) + QStringLiteral("полный реконнект успешен"));
        } else {
            logE(tag(reason) + QStringLiteral("ошибка полного реконнекта"), failure);
            if (di.isRegistered<ServiceConnectionHealth>()) {
                di.get<ServiceConnectionHealth>()->markReconnectFailed(errorText(failure), reason);
            }
            // scheduleRetry raises attempt and arms retryTimer.
            scheduleRetry(reason);
        }
    }
    if (disposed) co_return;
    // The queued repeat goes back through requestFullReconnect, so it is debounced again and the
    // pairing check runs again.
    if (repeatQueued) {
        repeatQueued = false;
        const QString next = pendingReason.value_or(reason);
        pendingReason.reset();
        requestFullReconnect(next);
    } else if (!failure && !steps_.isListening()) {
        // The consumer was lost while the run went on, and the listener asks for nothing meanwhile.
        logI(tag(reason) + QStringLiteral("после реконнекта нет активного consumer, повторяем"));
        requestFullReconnect(reason);
    }
}

// Wraps the step in callToEnd and withTimeout bounded by stepLimit (75 s). It logs any error with
// the step name and rethrows, so the run's catch records the failure and skips the later steps.
Task<void> ServiceReconnectManager::runStep(std::function<Task<void>()> action, QString reason,
                                            QString stepName) {
    logI(tag(reason) + QStringLiteral("шаг[%1] старт").arg(stepName));
    try {
        co_await withTimeout(callToEnd(action), stepLimit,
                             tag(reason) + QStringLiteral("таймаут шага[%1]").arg(stepName));
    } catch (...) {
        logE(tag(reason) + QStringLiteral("ошибка шага[%1]").arg(stepName), std::current_exception());
        throw;
    }
    logI(tag(reason) + QStringLiteral("шаг[%1] успешен").arg(stepName));
}

// Worked example: with attempt at 2, n becomes 3 and the retry waits 8 s. The health service, if
// registered, is told the attempt number and the delay. Any earlier retry timer is replaced.
void ServiceReconnectManager::scheduleRetry(const QString& reason) {
    if (disposed) return;
    const int n = attempt + 1;
    attempt = n;
    const auto delay = retryDelay(n);
    logI(tag(reason) + QStringLiteral("планируем повтор attempt[%1] delaySec[%2]").arg(n).arg(delay.count()));
    if (di.isRegistered<ServiceConnectionHealth>()) {
        di.get<ServiceConnectionHealth>()->markReconnectScheduled(n, delay, reason);
    }
    if (retryTimer) retryTimer->cancel();
    retryTimer = Clock::instance().singleShot(delay, [this, reason] {
        retryTimer.reset();
        spawn(runFullReconnect(reason));
    });
}

// Drops timers, the stored reason and any queued repeat; isRunning and attempt are left unchanged.
void ServiceReconnectManager::cancelPending() {
    if (debounceTimer) debounceTimer->cancel();
    debounceTimer.reset();
    if (retryTimer) retryTimer->cancel();
    retryTimer.reset();
    pendingReason.reset();
    repeatQueued = false;
}

void ServiceReconnectManager::onDispose() {
    // Setting the flag first makes runs and requests already under way stop at their `disposed`
    // checks.
    disposed = true;
    cancelPending();
}
