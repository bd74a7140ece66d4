/*
 * Counts the applied promotions left after hiding marked ones. Example: promotionsApplied 3 with
 * one marked promotion and one marked name gives 1, and 1 with two marked gives 0 through the
 * clamp.
 */
#include "app/models/promotion_visibility.h"

#include <algorithm>

std::int64_t visiblePromotionsApplied(const Loyalty& loyalty) {
    const QString marker = QString::fromLatin1(kHidePromoMarker);
    const auto hiddenPromotions = std::count_if(loyalty.promotions.begin(), loyalty.promotions.end(),
                                                [&](const Promotion& p) { return p.name.contains(marker); });
    const auto hiddenNames =
        std::count_if(loyalty.promotionsAppliedNames.begin(), loyalty.promotionsAppliedNames.end(),
                      [&](const QString& name) { return name.contains(marker); });
    return std::max<std::int64_t>(0, loyalty.promotionsApplied - hiddenPromotions - hiddenNames);
}
