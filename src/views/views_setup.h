#pragma once

#include <vector>

#include "app/app_routes.h"

// What the views add to the application before it starts: their QML module, their table of routes,
// and the presenter that shows the services' alerts as real alerts.
void setupViews();

// Every page of the views by route name, with how it comes in.
std::vector<AppRoute> viewsRoutes();
