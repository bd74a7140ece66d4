#include "views/dialogs/dialog_routes.h"

#include "app/app_ui.h"
#include "platform/crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"

namespace DialogRoutes {
namespace {
// Stands for the designed alert until the widget kit provides it.
const QString kAlertPage = QStringLiteral("WidgetAlertStandIn.qml");

QUrl viewsPage(const QString& file) {
    return QUrl(QStringLiteral("qrc:/Lumeno/Views/") + file);
}
}  // namespace

ToolsNavigator* mainNavigator() {
    if (auto* navigator = AppUi::navigatorKey()) return navigator;
    return di.isRegistered<ToolsNavigator>() ? di.get<ToolsNavigator>().get() : nullptr;
}

bool isShown(const ToolsRoute* route) {
    if (!route || !route->navigator()) return false;
    const ToolsNavigator* navigator = route->navigator();
    for (int i = 0; i < navigator->count(); ++i) {
        if (navigator->at(i) == route) return true;
    }
    return false;
}

QString substituteFirst(const QString& text, const QString& value) {
    QString result = text;
    const auto at = result.indexOf(QLatin1String("%s"));
    if (at >= 0) result.replace(at, 2, value);
    return result.trimmed();
}

Task<RouteResult> showDialog(ToolsNavigator* navigator, const QString& name, const QString& qmlFile,
                             QVariantMap properties, bool isCancelable) {
    if (!navigator) co_return RouteResult::dismissed();
    properties.insert(QStringLiteral("isCancelable"), isCancelable);
    ToolsRoute::Spec spec;
    spec.name = name;
    spec.page = {viewsPage(qmlFile), {}, properties};
    spec.opaque = false;
    if (!isCancelable) spec.onBack = [] {};
    auto* route = navigator->pushRoute(std::move(spec));
    co_return co_await route->result();
}

Task<RouteResult> showAlert(ToolsNavigator* navigator, Alert alert) {
    QVariantMap properties{{QStringLiteral("title"), alert.title},
                           {QStringLiteral("message"), alert.message},
                           {QStringLiteral("mainButton"), alert.mainButton},
                           {QStringLiteral("secondaryButton"), alert.secondaryButton.value_or(QString())},
                           {QStringLiteral("isError"), alert.isError}};
    co_return co_await showDialog(navigator, kAlertRoute, kAlertPage, std::move(properties), true);
}

void reportError(const std::exception_ptr& error, const QString& stack) {
    CrashReporting::instance().captureException(QStringLiteral("Error"), errorText(error), stack);
}

bool isConfirmed(const RouteResult& result) {
    return result.hasValue() && result.value.toString() == QLatin1String("true");
}

}  // namespace DialogRoutes
