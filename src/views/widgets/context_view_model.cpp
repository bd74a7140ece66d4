/*
 * Subscribes each context view model to context-change events and rebuilds it on each one, but
 * only after componentComplete. Changes that arrive before the QML inputs are set cause no build.
 * The static helpers read the current context from the app-context service on each call.
 */
#include "views/widgets/context_view_model.h"

#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "support/tools/tools_event_bus.h"

ContextViewModel::ContextViewModel(QObject* parent) : QObject(parent) {
    // The callback captures this, so the subscription is dropped in the destructor.
    contextUpdates_ = di.get<ToolsEventBus>()->subscribe<EventAppContextChanged>(
        [this](const EventAppContextChanged&) { requestRebuild(); });
}

ContextViewModel::~ContextViewModel() {
    if (contextUpdates_) contextUpdates_->unsubscribe();
}

void ContextViewModel::componentComplete() {
    built_ = true;
    rebuild();
}

void ContextViewModel::requestRebuild() {
    if (built_) rebuild();
}

std::shared_ptr<const AppContext> ContextViewModel::context() {
    return di.get<ServiceAppContext>()->appContext();
}

std::shared_ptr<const Order> ContextViewModel::currentOrder() {
    // One shared default order, created once, is returned whenever there is no context or the
    // context has no order.
    static const auto none = std::make_shared<const Order>();
    auto held = context();
    if (!held || !held->order) return none;
    const Order* order = &*held->order;
    // Aliasing constructor: the result shares ownership of the whole context but points at the
    // order inside it, so the order lives as long as the returned pointer.
    return {std::move(held), order};
}

QColor ContextViewModel::numberAccentColor() {
    // Read once outside the lambdas so that the modern branch can capture it.
    const bool dark = isDark();
    return configSwitch([](const DesignConfigBasic& v) { return v.colorGeneralFF1E1E(); },
                        [](const DesignConfigClassic& v) { return v.colorGeneralD1B155(); },
                        [dark](const DesignConfigModern& v) {
                            return dark ? v.colorSecondaryFFDC60() : v.colorGeneralFF6060();
                        });
}
