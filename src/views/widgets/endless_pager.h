#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "support/utils/clock.h"

// Position logic of the endless horizontal pagers (idle slideshow, promotion pager): page p shows item
// p mod count, the indicator follows the nearest page, and a 6-second timer advances one page, counted
// from the last page change. The view reports its position and performs the jumps and animations.
class EndlessPager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Number of items; a change moves the current index onto the new count at once.
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    // Page position reported by the view (page widths from page 0).
    Q_PROPERTY(qreal position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    // Whether a single item still advances (the idle slideshow) or stays on its page (promotions).
    Q_PROPERTY(bool advancesSingleItem READ advancesSingleItem WRITE setAdvancesSingleItem NOTIFY
                   advancesSingleItemChanged)

public:
    static constexpr std::chrono::milliseconds autoScrollPeriod{6000};
    static constexpr int animationMs = 500;

    explicit EndlessPager(QObject* parent = nullptr);

    int count() const { return count_; }
    void setCount(int count);
    qreal position() const { return position_; }
    void setPosition(qreal position);
    int currentIndex() const { return currentIndex_; }
    bool advancesSingleItem() const { return advancesSingleItem_; }
    void setAdvancesSingleItem(bool value);

    // The item a page shows: the mathematical modulus, never negative; 0 without items.
    Q_INVOKABLE static int itemOfPage(int page, int count);
    // The whole part of the position, plus one when its fraction is above one half (exactly one half
    // rounds down), modulo the count.
    static int indexFor(qreal position, int count);

    struct Advance {
        std::optional<int> jumpTo;  // a jump without animation first, to keep page numbers small
        int animateTo = 0;
    };
    // What a timer tick does from `position`: nothing without items (or with one that stays).
    static std::optional<Advance> advanceFrom(qreal position, int count, bool advancesSingleItem);

    // The page changed (swipe or automatic): the next advance comes one full period later.
    Q_INVOKABLE void startAutoScroll();
    Q_INVOKABLE void stopAutoScroll();

signals:
    void countChanged();
    void positionChanged();
    void currentIndexChanged();
    void advancesSingleItemChanged();
    // Requests to the view.
    void jumpRequested(int page);
    void animateRequested(int page, int durationMs);

private:
    void tick();
    void updateIndex();

    int count_ = 0;
    qreal position_ = 0;
    int currentIndex_ = 0;
    bool advancesSingleItem_ = true;
    Clock::Timer timer_;
};
