/*
 * Paints the overlay model's picture across the item's full size, repainting whenever the model
 * emits changed.
 */
#include "support/libs/figma/tools_figma_picture.h"

#include <QPainter>

void ToolsFigmaPicture::setOverlay(WidgetToolsFigmaModel* overlay) {
    if (overlay_ == overlay) return;
    // The previous model's connections to this item are dropped so it no longer triggers repaints.
    if (overlay_) disconnect(overlay_, nullptr, this, nullptr);
    overlay_ = overlay;
    if (overlay_) connect(overlay_, &WidgetToolsFigmaModel::changed, this, [this] { update(); });
    update();
    emit overlayChanged();
}

void ToolsFigmaPicture::paint(QPainter* painter) {
    // Without a model or with a null picture nothing is drawn; otherwise the picture is stretched
    // without keeping its aspect ratio.
    if (!overlay_ || overlay_->picture().isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), overlay_->picture());
}
