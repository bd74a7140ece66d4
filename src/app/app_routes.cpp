/*
 * Keeps one process-wide map from route name to row: add fills it, find looks a name up and logs a
 * miss, and spec turns a found row into a navigator route carrying the caller's properties and a
 * duration taken from the row's transition.
 */
#include "app/app_routes.h"

#include <map>

#include "support/libs/logger/logger.h"

namespace AppRoutes {
namespace {
// Process-wide, like the views' other set-up: it outlives the locator's resets.
std::map<QString, AppRoute>& table() {
    // A function-local static is built at first use, so add may run before anything else touches
    // the table.
    static std::map<QString, AppRoute> routes;
    return routes;
}

int durationOf(ToolsRoute::Transition transition) {
    // The trailing return covers a value outside the three enumerators, which gets no animation
    // time.
    switch (transition) {
        case ToolsRoute::Transition::None:
            return 0;
        case ToolsRoute::Transition::Fade:
            return 200;
        case ToolsRoute::Transition::Slide:
            return 300;
    }
    return 0;
}
}  // namespace

void add(const std::vector<AppRoute>& routes) {
    // insert_or_assign lets a later row replace an earlier one, so within one call the last
    // duplicate name wins.
    for (const auto& route : routes) table().insert_or_assign(route.name, route);
}

std::optional<AppRoute> find(const QString& name) {
    const auto it = table().find(name);
    if (it != table().end()) return it->second;
    logE(QStringLiteral("No page is registered for the route [") + name + QStringLiteral("]"));
    return std::nullopt;
}

std::optional<ToolsRoute::Spec> spec(const QString& name, QVariantMap properties) {
    const auto route = find(name);
    if (!route) return std::nullopt;
    ToolsRoute::Spec made;
    made.name = route->name;
    made.page = {route->page, {}, std::move(properties)};
    made.transition = route->transition;
    made.duration = durationOf(route->transition);
    return made;
}
}  // namespace AppRoutes
