/*
 * Builds the standard retry alert and supplies the presenter the services use. That presenter is
 * the one registered in di, otherwise a process-wide LoggingAlertPresenter that logs each alert
 * and plays out its auto-press. The factory setter and getter let the views layer install its own
 * presenter before setupDI runs.
 */
#include "app/services/alert_presenter.h"

#include "app/app_translates.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"

using namespace std::chrono_literals;

AlertRequest AlertPresenter::errorRetry(const QString& debugMessage, std::function<void()> retry,
                                        bool isCancelable) {
    AlertRequest request;
    request.title = AppTranslates::errorUnknown.toString();
    request.isError = true;
    request.debugMessage = debugMessage;
    request.buttonText = AppTranslates::alertRepeat.toString();
    request.onButtonTap = std::move(retry);
    // The logging presenter calls retry only because this countdown is set.
    request.autoTapButtonAfter = 10s;
    request.isCancelable = isCancelable;
    return request;
}

Task<void> LoggingAlertPresenter::showAlert(AlertRequest request) {
    logWithoutCaller(LogLevel::error, QStringLiteral("Alert [") + request.title + QStringLiteral("] debug[") +
                                          request.debugMessage + QStringLiteral("]"));
    // Without a countdown the alert completes at once and the button callback is never run.
    if (!request.autoTapButtonAfter) co_return;
    co_await sleepFor(*request.autoTapButtonAfter);
    if (request.onButtonTap) request.onButtonTap();
}

void LoggingAlertPresenter::showConnectDialog(bool isCancelable) {
    logWithoutCaller(LogLevel::info, QStringLiteral("Connect dialog requested isCancelable[") +
                                         (isCancelable ? QStringLiteral("true") : QStringLiteral("false")) +
                                         QStringLiteral("]"));
}

std::shared_ptr<AlertPresenter> alertPresenter() {
    if (di.isRegistered<AlertPresenter>()) return di.get<AlertPresenter>();
    // A single instance serves every call while nothing is registered; it is never put into di
    // itself.
    static const auto fallback = std::make_shared<LoggingAlertPresenter>();
    return fallback;
}

namespace {
AlertPresenterFactory& installedFactory() {
    static AlertPresenterFactory factory;
    return factory;
}
}  // namespace

void setAlertPresenterFactory(AlertPresenterFactory factory) {
    installedFactory() = std::move(factory);
}

AlertPresenterFactory alertPresenterFactory() {
    if (installedFactory()) return installedFactory();
    // Each call of this default factory makes a new LoggingAlertPresenter, separate from the
    // fallback in alertPresenter.
    return [] { return std::make_shared<LoggingAlertPresenter>(); };
}
