/*
 * Paints an SVG file in a single colour. The setters store the source or colour and schedule a
 * repaint. Each paint() turns the URL into a file path, rasterises the file through render() at
 * the window's device pixel ratio, and draws the result. Nothing is cached, so every repaint reads
 * and rasterises the file again.
 */
#include "views/home/tinted_svg_item.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

TintedSvgItem::TintedSvgItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void TintedSvgItem::setSource(const QUrl& source) {
    // An equal value returns early, so neither the signal nor a repaint fires; setColor works the
    // same way.
    if (source == source_) return;
    source_ = source;
    emit changed();
    update();
}

void TintedSvgItem::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit changed();
    update();
}

QImage TintedSvgItem::render(const QString& file, const QSize& size, const QColor& color) {
    QSvgRenderer renderer(file);
    if (!renderer.isValid() || size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // SourceIn keeps the alpha already drawn and replaces its colour, so transparent parts stay
    // transparent and every opaque part takes `color`.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

void TintedSvgItem::paint(QPainter* painter) {
    if (width() < 1 || height() < 1) return;
    // A qrc URL maps to the resource path ":" plus its path, e.g. qrc:/icons/a.svg becomes
    // :/icons/a.svg; any other URL is read as a local file.
    const QString file = source_.scheme() == QLatin1String("qrc") ? QStringLiteral(":") + source_.path()
                                                                  : source_.toLocalFile();
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The image is rendered in physical pixels, e.g. a 24 by 24 item at ratio 2 gives a 48 by 48
    // image, which setDevicePixelRatio draws back at 24 logical units.
    const QSize size = (QSizeF(width(), height()) * ratio).toSize();
    QImage image = render(file, size, color_);
    if (image.isNull()) return;
    image.setDevicePixelRatio(ratio);
    painter->drawImage(QPointF(0, 0), image);
}
