#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "app/models/app_context.h"

// Holds the one current app context. Screens read it while they build and rebuild on
// EventAppContextChanged.
class ServiceAppContext {
public:
    // The current context, or null before the first accepted one and after clear().
    std::shared_ptr<const AppContext> appContext() const { return appContext_; }

    // Replaces the context as a whole and posts one EventAppContextChanged before returning.
    void setContext(AppContext context);
    // Forgets the context without an event (unbinding): screens show the empty state at their next build.
    void clear();

    // How many contexts setContext has stored. A view compares it with the value of its last build to
    // tell a new context from an EventAppContextChanged posted for a failed image.
    std::uint64_t contextSetCount() const { return contextSetCount_; }

    // Image addresses that failed to load; they stay hidden for the life of the process.
    const QStringList& failedImageUrls() const { return failedImageUrls_; }
    // Appends the address unless it is already there; true when it was added.
    bool addFailedImageUrl(const QString& url);

    // The current order's promotions whose image has not failed, in order (empty without an order).
    QList<Promotion> getPromotions() const;
    // The context's greeting images without the failed ones, in order (empty without a context).
    QStringList getGreetingPromoImages() const;

private:
    std::shared_ptr<const AppContext> appContext_;
    std::uint64_t contextSetCount_ = 0;
    QStringList failedImageUrls_;
};
