/*
 * Implements the context holder. setContext swaps in a new immutable snapshot and announces it
 * with an event. The failed-image list filters what the promotion and greeting getters return, and
 * adding to it posts no event of its own.
 */
#include "app/services/service_app_context.h"

#include "app/models/events.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

void ServiceAppContext::setContext(AppContext context) {
    // This is a new shared_ptr each time, so readers still holding the previous snapshot keep
    // seeing it unchanged.
    appContext_ = std::make_shared<const AppContext>(std::move(context));
    ++contextSetCount_;
    di.get<ToolsEventBus>()->post(EventAppContextChanged{});
}

void ServiceAppContext::clear() {
    appContext_.reset();
}

bool ServiceAppContext::addFailedImageUrl(const QString& url) {
    // This is a linear search of the list. A duplicate is refused, so each address is stored once.
    if (failedImageUrls_.contains(url)) return false;
    failedImageUrls_.push_back(url);
    return true;
}

QList<Promotion> ServiceAppContext::getPromotions() const {
    QList<Promotion> result;
    if (!appContext_ || !appContext_->order) return result;
    for (const auto& promotion : appContext_->order->loyalty.promotions) {
        // Filtering happens at read time, so an address added later hides its promotion on the
        // next call without touching the stored context.
        if (!failedImageUrls_.contains(promotion.imageUrl)) result.push_back(promotion);
    }
    return result;
}

QStringList ServiceAppContext::getGreetingPromoImages() const {
    QStringList result;
    if (!appContext_) return result;
    for (const auto& url : appContext_->greetingPromoImages) {
        if (!failedImageUrls_.contains(url)) result.push_back(url);
    }
    return result;
}
