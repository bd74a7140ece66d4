#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "support/utils/async.h"

// One alert as the services ask for it.
struct AlertRequest {
    QString title;
    bool isError = true;
    QString debugMessage;
    std::optional<QString> buttonText;
    // The main button; the alert closes after it.
    std::function<void()> onButtonTap;
    // The main button presses itself after this long.
    std::optional<std::chrono::milliseconds> autoTapButtonAfter;
    bool isCancelable = true;
};

// How services outside the views show alerts and open the connect dialog; the views register the
// real one. Alerts are shown on the main navigator.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // The main navigator has a mounted current context to show alerts on.
    virtual bool hasContext() const = 0;
    // Completes when the alert closes.
    virtual Task<void> showAlert(AlertRequest request) = 0;
    // Opens the connect dialog without waiting for it.
    virtual void showConnectDialog(bool isCancelable) = 0;

    // The error alert with a retry button (title `errorUnknown`, button `alertRepeat`) that presses
    // itself after 10 s.
    static AlertRequest errorRetry(const QString& debugMessage, std::function<void()> retry,
                                   bool isCancelable);
};

// Where no views are built in (the app layer's own tests): every alert becomes an error line, and an
// alert that presses itself does so after its countdown on the clock.
class LoggingAlertPresenter : public AlertPresenter {
public:
    bool hasContext() const override { return true; }
    Task<void> showAlert(AlertRequest request) override;
    void showConnectDialog(bool isCancelable) override;
};

// The registered presenter, or a process-wide LoggingAlertPresenter when none is.
std::shared_ptr<AlertPresenter> alertPresenter();

// What setupDI registers as the presenter: the views layer installs the one that shows real alerts
// before the start; without it, a LoggingAlertPresenter.
using AlertPresenterFactory = std::function<std::shared_ptr<AlertPresenter>()>;
void setAlertPresenterFactory(AlertPresenterFactory factory);
AlertPresenterFactory alertPresenterFactory();
