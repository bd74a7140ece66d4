/*
 * Keeps each card's latest reported name size and publishes the smallest one.
 */
#include "views/recommendation/recommendation_size_group.h"

#include <algorithm>

void RecommendationSizeGroup::report(const QObject* member, qreal size) {
    needs_.insert(member, size);
    update();
}

void RecommendationSizeGroup::leave(const QObject* member) {
    if (needs_.remove(member)) update();
}

// 0 means none yet: sizes 14, 12, 13 give 12; an empty group gives 0, and the signal fires only on
// a change.
void RecommendationSizeGroup::update() {
    qreal smallest = 0;
    for (auto it = needs_.cbegin(); it != needs_.cend(); ++it)
        smallest = smallest == 0 ? it.value() : std::min(smallest, it.value());
    if (smallest == fontSize_) return;
    fontSize_ = smallest;
    emit fontSizeChanged();
}
