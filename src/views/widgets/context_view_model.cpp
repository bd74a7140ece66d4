#include "views/widgets/context_view_model.h"

#include "app/models/events.h"
#include "app/services/service_app_context.h"
#include "support/tools/tools_event_bus.h"

ContextViewModel::ContextViewModel(QObject* parent) : QObject(parent) {
    const auto bus = di.get<ToolsEventBus>();
    designUpdates_ =
        bus->subscribe<EventDesignUpdate>([this](const EventDesignUpdate&) { requestRebuild(); });
    contextUpdates_ =
        bus->subscribe<EventAppContextChanged>([this](const EventAppContextChanged&) { requestRebuild(); });
    const auto scale = di.get<ServiceDisplayScale>();
    scale_ = scale;
    scaleListener_ = scale->addListener([this] { requestRebuild(); });
}

ContextViewModel::~ContextViewModel() {
    if (designUpdates_) designUpdates_->unsubscribe();
    if (contextUpdates_) contextUpdates_->unsubscribe();
    if (const auto scale = scale_.lock()) scale->removeListener(scaleListener_);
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
    static const auto none = std::make_shared<const Order>();
    auto held = context();
    if (!held || !held->order) return none;
    const Order* order = &*held->order;
    return {std::move(held), order};
}
