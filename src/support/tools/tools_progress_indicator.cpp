/*
 * Keeps the progress overlay as one transparent route on an outer navigator whose bottom page is
 * the application frame. show appends a keyed request and hide drops it after the hide delay; each
 * change runs update, which pushes the overlay route when the first request arrives and removes it
 * when the last one goes. The back action on the overlay goes through onBack, which may cancel
 * only the oldest request. Until build has made the navigator, update does nothing and requests
 * just wait.
 */
#include "support/tools/tools_progress_indicator.h"

#include <algorithm>

ToolsProgressIndicator::ToolsProgressIndicator(QObject* parent) : QObject(parent) {}

ToolsProgressIndicator::~ToolsProgressIndicator() = default;

RoutePage ToolsProgressIndicator::defaultLook() {
    return {QUrl(QStringLiteral("qrc:/Lumeno/Support/ToolsProgressDefaultLook.qml")), {}, {}};
}

ToolsNavigator* ToolsProgressIndicator::build(RoutePage applicationFrame) {
    if (!navigator_) navigator_ = std::make_unique<ToolsNavigator>();
    // A second build reuses the navigator and adds the frame only when the stack is empty, so the
    // frame stays the single bottom page.
    if (navigator_->count() == 0) {
        ToolsRoute::Spec frame;
        frame.name = QStringLiteral("/");
        frame.page = std::move(applicationFrame);
        frame.transition = ToolsRoute::Transition::None;
        frame.duration = 0;
        navigator_->pushRoute(std::move(frame));
    }
    return navigator_.get();
}

ToolsProgressIndicator::RequestKey ToolsProgressIndicator::show(bool isCancelable,
                                                                std::function<void()> onCancel) {
    const RequestKey key = nextKey_++;
    pending_.push_back({key, isCancelable, std::move(onCancel)});
    update();
    return key;
}

void ToolsProgressIndicator::hide(RequestKey key) {
    // Finished delays are pruned before a new one is kept; each handle must be held, since the
    // clock drops a call once every handle to it is gone.
    std::erase_if(hiding_, [](const Clock::Timer& timer) { return !timer.isActive(); });
    hiding_.push_back(Clock::instance().singleShot(hideDelay, [this, key] {
        std::erase_if(pending_, [key](const DialogParams& params) { return params.key == key; });
        update();
    }));
}

void ToolsProgressIndicator::update() {
    if (!navigator_) return;
    if (!pending_.empty() && !route_) {
        ToolsRoute::Spec spec;
        spec.name = routeName;
        spec.page = look_();
        spec.opaque = false;
        spec.transition = ToolsRoute::Transition::Fade;
        spec.duration = fadeDuration;
        spec.onBack = [this] { onBack(); };
        route_ = navigator_->pushRoute(std::move(spec));
    } else if (pending_.empty() && route_) {
        ToolsRoute* route = route_;
        // route_ is cleared before the removal, so an update reached during it sees no overlay
        // shown.
        route_ = nullptr;
        navigator_->removeRoute(route, RouteResult::none());
    }
}

void ToolsProgressIndicator::onBack() {
    // Only the oldest request may be cancelled, and a non-cancellable one shields all the others.
    // The route itself stays until its last request has been hidden.
    if (pending_.empty() || !pending_.front().isCancelable) return;
    const DialogParams oldest = pending_.front();
    hide(oldest.key);
    if (oldest.onCancel) oldest.onCancel();
}
