#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <exception>
#include <optional>

#include "support/tools/tools_navigator.h"
#include "support/utils/async.h"

// Routes of the service dialogs over the home screen.
namespace DialogRoutes {

// The main navigator: the application frame's once the UI runs, else the locator's.
ToolsNavigator* mainNavigator();

// The route is still in its navigator's stack.
bool isShown(const ToolsRoute* route);

// The first "%s" replaced by `value` as it stands (no format of its own), the result trimmed.
QString substituteFirst(const QString& text, const QString& value);

// A dialog route of the views module (a transparent route over the current page). One that is not
// cancellable ignores the back action. Completes when the route closes.
Task<RouteResult> showDialog(ToolsNavigator* navigator, const QString& name, const QString& qmlFile,
                             QVariantMap properties, bool isCancelable);

// The alert over the current route: its main button closes it with "true", the secondary one (when
// given) without a value.
struct Alert {
    QString title;
    QString message;
    QString mainButton;
    std::optional<QString> secondaryButton;
    bool isError = false;
};
inline const QString kAlertRoute = QStringLiteral("alert");
Task<RouteResult> showAlert(ToolsNavigator* navigator, Alert alert);

// Sends the error (and the stack, when given) to crash reporting.
void reportError(const std::exception_ptr& error, const QString& stack = {});

// The route closed with the text "true".
bool isConfirmed(const RouteResult& result);

}  // namespace DialogRoutes
