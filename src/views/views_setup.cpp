/*
 * Builds the table that maps each view's route name to a page URL under the module's resource
 * prefix and a transition. setupViews then installs the views in a fixed order: it registers the
 * QML module, adds these routes and sets the factory that makes alert presenters.
 */
#include "views/views_setup.h"

#include "views/dialogs/dialog_connect_model.h"
#include "views/dialogs/dialog_settings_pin_model.h"
#include "views/dialogs/dialog_status.h"
#include "views/views_qml.h"
#include "views/widgets/widget_alert.h"
#include "views/widgets/widget_alert_presenter.h"
#include "views/widgets/widget_general_dialog_model.h"

std::vector<AppRoute> viewsRoutes() {
    using Transition = ToolsRoute::Transition;
    // The URL is the prefix followed by the file name, e.g. page("ScreenHome.qml") gives
    // qrc:/Lumeno/Views/ScreenHome.qml.
    const auto page = [](const char* file) {
        return QUrl(QStringLiteral("qrc:/Lumeno/Views/") + QLatin1String(file));
    };
    return {
        {AppRoutes::home, page("ScreenHome.qml"), Transition::None},
        {AppRoutes::debugPanel, page("ScreenDebug.qml"), Transition::Slide},
        // Dialogs: the page is the content of the dialog frame.
        {DialogConnectModel::routeName, page("DialogConnect.qml"), Transition::Fade},
        {DialogSettingsPinModel::routeName, page("DialogSettingsPin.qml"), Transition::Fade},
        {DialogStatus::routeName, page("WidgetAlert.qml"), Transition::Fade},
        {WidgetAlert::routeName, page("WidgetAlert.qml"), Transition::Fade},
        // Drawn inside the routes that hold them: they come in with those.
        {WidgetGeneralDialog::frameRoute, page("WidgetGeneralDialog.qml"), Transition::None},
        {AppRoutes::progressIndicator, page("WidgetAppProgressIndicator.qml"), Transition::None},
    };
}

void setupViews() {
    registerViewsQml();
    AppRoutes::add(viewsRoutes());
    // The factory builds a new presenter on each call instead of handing out one shared instance.
    setAlertPresenterFactory([] { return std::make_shared<WidgetAlertPresenter>(); });
}
