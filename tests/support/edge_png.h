#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

inline QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 4x3 PNG: red everywhere but the bottom corners, whose colours the dish images take.
inline QByteArray edgePng(QColor bottomLeft, QColor bottomRight,
                          QImage::Format format = QImage::Format_ARGB32) {
    QImage image(4, 3, format);
    image.fill(Qt::red);
    image.setPixelColor(0, 2, bottomLeft);
    image.setPixelColor(3, 2, bottomRight);
    return pngBytes(image);
}
