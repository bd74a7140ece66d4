/*
 * Collects the measured widths of price cells until the expected number have reported, then fixes
 * the widest as the common minimum width and emits changed. reset starts a new round by clearing
 * the counts and the width.
 */
#include "views/order/widget_order_item_price_width_controller.h"

#include "app/libs/extensions/num_extensions.h"
#include "support/libs/logger/logger.h"

qreal WidgetOrderItemPriceWidthController::minWidth() const {
    // Before completion, or when every width measured 0, the fallback w(70) applies.
    return completed_ && maxPriceWidth_ != 0 ? maxPriceWidth_ : NumExtensions::w(70);
}

void WidgetOrderItemPriceWidthController::checkWidth(qreal width) {
    if (completed_) return;
    ++measuredCellCount_;
    if (width > maxPriceWidth_) maxPriceWidth_ = width;
    // Completion needs an exact match; later reports are dropped by the check above.
    if (measuredCellCount_ != expectedCellCount_) return;
    completed_ = true;
    const QString widthText = maxPriceWidth_ == 0 ? QStringLiteral("null") : QString::number(maxPriceWidth_);
    logI(QStringLiteral("Orders fullCreated maxWidth[") + widthText + QStringLiteral("]"));
    emit changed();
}

void WidgetOrderItemPriceWidthController::reset() {
    const bool wasCompleted = completed_;
    maxPriceWidth_ = 0;
    expectedCellCount_ = 0;
    measuredCellCount_ = 0;
    completed_ = false;
    ++generation_;
    // changed fires only when a completed width is dropped, while the generation rises and
    // generationChanged fires on every reset.
    if (wasCompleted) emit changed();
    emit generationChanged();
}
