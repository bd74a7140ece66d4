/*
 * Holds count and position and derives the current index whenever either changes. On each timer
 * tick it turns them into jump and animate requests for the view. The static helpers keep the
 * arithmetic free of instance state.
 */
#include "views/widgets/endless_pager.h"

#include <cmath>

EndlessPager::EndlessPager(QObject* parent) : QObject(parent) {}

void EndlessPager::setCount(int count) {
    // A negative count is clamped to 0, for which every helper answers 0 or nothing.
    count = std::max(count, 0);
    if (count == count_) return;
    count_ = count;
    emit countChanged();
    updateIndex();
}

void EndlessPager::setPosition(qreal position) {
    // A NaN or infinite position is stored as 0, so the index math never sees it.
    if (!std::isfinite(position)) position = 0;
    if (position == position_) return;
    position_ = position;
    emit positionChanged();
    updateIndex();
}

void EndlessPager::setAdvancesSingleItem(bool value) {
    if (value == advancesSingleItem_) return;
    advancesSingleItem_ = value;
    emit advancesSingleItemChanged();
}

int EndlessPager::itemOfPage(int page, int count) {
    if (count <= 0) return 0;
    const int item = page % count;
    return item < 0 ? item + count : item;
}

int EndlessPager::indexFor(qreal position, int count) {
    if (count <= 0 || !std::isfinite(position)) return 0;
    const double whole = std::floor(position);
    // Rounds half down, so 2.5 stays page 2 and 2.6 goes to 3. The fmod result is then wrapped:
    // page -1 with count 3 gives -1, plus 3 is item 2.
    const double page = position - whole > 0.5 ? whole + 1 : whole;
    const double item = std::fmod(page, count);
    return static_cast<int>(item < 0 ? item + count : item);
}

std::optional<EndlessPager::Advance> EndlessPager::advanceFrom(qreal position, int count,
                                                               bool advancesSingleItem) {
    if (count <= 0 || (count == 1 && !advancesSingleItem)) return std::nullopt;
    Advance advance;
    // Truncation moves toward zero, so 4.7 gives page 4. Past the count, a jump first brings the
    // page back into range: page 7 with count 3 jumps to 1, then animates to 2.
    int page = std::isfinite(position) ? static_cast<int>(std::trunc(position)) : 0;
    if (page > count) {
        page = itemOfPage(page, count);
        advance.jumpTo = page;
    }
    advance.animateTo = page + 1;
    return advance;
}

void EndlessPager::startAutoScroll() {
    timer_ = Clock::instance().periodic(autoScrollPeriod, [this] { tick(); });
}

void EndlessPager::stopAutoScroll() {
    timer_.cancel();
}

void EndlessPager::tick() {
    const auto advance = advanceFrom(position_, count_, advancesSingleItem_);
    if (!advance) return;
    if (advance->jumpTo) emit jumpRequested(*advance->jumpTo);
    emit animateRequested(advance->animateTo, animationMs);
}

void EndlessPager::updateIndex() {
    const int index = indexFor(position_, count_);
    if (index == currentIndex_) return;
    currentIndex_ = index;
    emit currentIndexChanged();
}
