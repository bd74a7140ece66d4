/*
 * Helpers the service dialogs share: they find the main navigator, test whether a route is still
 * stacked, fill message placeholders and report errors.
 */
#include "views/dialogs/dialog_routes.h"

#include "app/app_ui.h"
#include "platform/crash_reporting.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"

namespace DialogRoutes {

ToolsNavigator* mainNavigator() {
    // Prefers the application frame's navigator, then the locator's, else null.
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
    // Only the first "%s" changes: "%s at %s" with "7" gives "7 at %s", so chained calls fill
    // placeholders in order.
    const auto at = result.indexOf(QLatin1String("%s"));
    if (at >= 0) result.replace(at, 2, value);
    return result.trimmed();
}

void reportError(const std::exception_ptr& error, const QString& stack) {
    CrashReporting::instance().captureException(QStringLiteral("Error"), errorText(error), stack);
}

}  // namespace DialogRoutes
