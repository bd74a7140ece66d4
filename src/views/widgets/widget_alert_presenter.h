#pragma once

#include "app/services/alert_presenter.h"

// The services' alerts as real WidgetAlerts on the main navigator, and the real connect dialog.
class WidgetAlertPresenter : public AlertPresenter {
public:
    bool hasContext() const override;
    Task<void> showAlert(AlertRequest request) override;
    void showConnectDialog(bool isCancelable) override;
};
