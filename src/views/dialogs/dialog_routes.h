#pragma once

#include <QString>
#include <exception>

#include "support/tools/tools_navigator.h"

// What the service dialogs over the home screen share.
namespace DialogRoutes {

// The main navigator: the application frame's once the UI runs, else the locator's.
ToolsNavigator* mainNavigator();

// The route is still in its navigator's stack.
bool isShown(const ToolsRoute* route);

// The first "%s" replaced by `value` as it stands (no format of its own), the result trimmed.
QString substituteFirst(const QString& text, const QString& value);

// Sends the error (and the stack, when given) to crash reporting.
void reportError(const std::exception_ptr& error, const QString& stack = {});

}  // namespace DialogRoutes
