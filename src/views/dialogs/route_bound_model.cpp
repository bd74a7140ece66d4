/*
 * Asks DialogRoutes whether the bound route is stacked; closing requires that, which also ensures
 * a non-null route and navigator.
 */
#include "views/dialogs/route_bound_model.h"

#include "views/dialogs/dialog_routes.h"

bool RouteBoundModel::isShown() const {
    return DialogRoutes::isShown(route_);
}

void RouteBoundModel::closeRoute(RouteResult result) {
    if (!isShown()) return;
    ToolsNavigator* navigator = route_->navigator();
    if (navigator->canPop()) navigator->removeRoute(route_, std::move(result));
}
