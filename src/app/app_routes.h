#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "support/tools/tools_navigator.h"

// One row of the table of routes: what a route name shows and how it comes in.
struct AppRoute {
    QString name;
    QUrl page;
    ToolsRoute::Transition transition = ToolsRoute::Transition::Fade;
};

// The table of routes that the views hand over before the start (setupViews). The app layer and the
// views look pages up here by route name, so no layer below the views names a file of theirs.
namespace AppRoutes {
// Names that the app layer looks up; the views give them their pages.
inline const QString home = QStringLiteral("ScreenHome");  // the main navigator's first page
inline const QString debugPanel = QStringLiteral("ScreenDebug");
// Drawn inside the progress dialog, which comes in with the overlay's route.
inline const QString progressIndicator = QStringLiteral("WidgetAppProgressIndicator");

// Adds the rows; a row replaces the one of the same name.
void add(const std::vector<AppRoute>& routes);

// The row of `name`. An unknown name is a fault of the set-up: it is logged as an error, and the
// caller shows nothing.
std::optional<AppRoute> find(const QString& name);

// A route for a navigator: the row's name and page with the initial properties, its transition and
// that transition's duration (none 0, fade 200 ms, slide 300 ms). None for an unknown name, logged.
std::optional<ToolsRoute::Spec> spec(const QString& name, QVariantMap properties = {});
}  // namespace AppRoutes
