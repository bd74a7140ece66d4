#include "views/home/screen_home_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_auth.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "platform/crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/utils/stack_trace.h"

namespace {
void report(const std::exception_ptr& error, const QString& stack = {}) {
    CrashReporting::instance().captureException(QStringLiteral("Error"), errorText(error), stack);
}
}  // namespace

ScreenHomeModel::ScreenHomeModel() {
    if (di.isRegistered<ServiceLogSender>()) di.get<ServiceLogSender>()->init();
    // From now on the debug overlay shows no icon.
    if (di.isRegistered<ServiceZarvinDebug>()) {
        try {
            di.get<ServiceZarvinDebug>()->setDebugEnabled(false);
        } catch (const std::exception& error) {
            logE(QStringLiteral("Failed store debug flag"), error);
        }
    }
}

ScreenHomeModel::~ScreenHomeModel() {
    *mounted_ = false;
}

void ScreenHomeModel::onFirstFrame() {
    [[maybe_unused]] auto check = checkConfig();
}

Task<void> ScreenHomeModel::checkConfig() {
    auto mounted = mounted_;
    auto presenter = alertPresenter();
    // The retry of an alert runs a fresh check while this one ends with the alert.
    auto retry = [this, weak = std::weak_ptr<bool>(mounted_)] {
        const auto live = weak.lock();
        if (live && *live) [[maybe_unused]]
            auto again = checkConfig();
    };

    if (!di.get<ServicePayloads>()->rootPayload()) {
        presenter->showConnectDialog(false);
        co_return;
    }

    auto auth = di.get<ServiceAuth>();
    std::exception_ptr failure;
    if (!auth->isContainsToken()) {
        try {
            co_await auth->getNewToken(true);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*mounted) co_return;
        if (failure) {
            logE(QStringLiteral("Failed get new token"), failure);
            report(failure);
            co_await presenter->showAlert(AlertPresenter::errorRetry(errorText(failure), retry, false));
            co_return;
        }
    }

    auto terminals = di.get<ServiceTerminals>();
    try {
        co_await terminals->sendConnect(false, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logE(QStringLiteral("Failed connect to terminals"), failure);
        report(failure);
        if (*mounted)
            co_await presenter->showAlert(AlertPresenter::errorRetry(errorText(failure), retry, false));
        co_return;
    }

    try {
        co_await terminals->sendSubscribe(false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logE(QStringLiteral("Failed subscribe to updates, повтор через таймер подписки"), failure);
        report(failure, stackTraceText());
    }
}
