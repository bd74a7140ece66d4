/*
 * show wraps a dialog route in the shared frame route. It copies the dialog's spec, moves the
 * content page and its properties into the frame page's properties, swaps in the frame's page and
 * awaits the pushed route's result. The model that the frame page reads picks barrier and card
 * colours per design variant in read, and dismiss removes the enclosing route with a dismissed
 * result.
 */
#include "views/widgets/widget_general_dialog_model.h"

#include "app/app_routes.h"
#include "app/libs/extensions/num_extensions.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"

namespace WidgetGeneralDialog {
Task<RouteResult> show(ToolsNavigator* navigator, const QString& routeName, QVariantMap contentProperties,
                       bool isCancelable) {
    // No navigator, no frame row or an unknown route name each end with a dismissed result without
    // pushing anything.
    if (!navigator) co_return RouteResult::dismissed();
    const auto frame = AppRoutes::find(frameRoute);
    auto spec = AppRoutes::spec(routeName);
    if (!frame || !spec) co_return RouteResult::dismissed();
    spec->opaque = false;
    // Must come before the source is replaced below, because contentSource reads the dialog's own
    // page.
    spec->page.properties = {
        {QStringLiteral("routeName"), routeName},
        {QStringLiteral("contentSource"), spec->page.source},
        {QStringLiteral("contentProperties"), std::move(contentProperties)},
        {QStringLiteral("isCancelable"), isCancelable},
    };
    spec->page.source = frame->page;
    // Without a handler the back action closes the route without a value.
    if (!isCancelable) spec->onBack = [] {};
    co_return co_await navigator->pushRoute(std::move(*spec))->result();
}
}  // namespace WidgetGeneralDialog

WidgetGeneralDialogModel::WidgetGeneralDialogModel(QObject* parent) : DesignedViewModel(parent) {
    read();
}

QColor WidgetGeneralDialogModel::cardColorOfVariant() {
    const bool light = isLight();
    return configSwitch(
        [](const DesignConfigBasic& v) { return v.colorPlainFFFFFF(); },
        [](const DesignConfigClassic& v) { return v.colorBasic080808(); },
        [light](const DesignConfigModern& v) { return light ? v.colorBasic202020() : v.colorBasicF0F0F0(); });
}

void WidgetGeneralDialogModel::read() {
    barrierColor_ = configSwitch(
        [](const DesignConfigBasic& v) {
            QColor colour = v.colorPlain000000();
            // 102 of 255 is 40% opacity; the classic 204 below is 80%.
            colour.setAlpha(102);
            return colour;
        },
        [](const DesignConfigClassic& v) {
            QColor colour = v.colorSuperDark303030();
            colour.setAlpha(204);
            return colour;
        },
        [](const DesignConfigModern& v) {
            QColor colour = v.colorPlain000000();
            colour.setAlpha(102);
            return colour;
        });
    cardColor_ = cardColorOfVariant();
    heightReserve_ = NumExtensions::h(WidgetGeneralDialog::heightReserve);
}

void WidgetGeneralDialogModel::dismiss() {
    if (!isCancelable_) return;
    auto* route = ToolsNavigator::routeOf(this);
    // Without an enclosing route or navigator, the tap does nothing.
    if (route && route->navigator()) route->navigator()->removeRoute(route, RouteResult::dismissed());
}
