#include "support/libs/figma/tools_figma_picture.h"

#include <QPainter>

void ToolsFigmaPicture::setImage(const QImage& image) {
    image_ = image;
    update();
    emit imageChanged();
}

void ToolsFigmaPicture::paint(QPainter* painter) {
    if (image_.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), image_);
}
