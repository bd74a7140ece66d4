#include "support/debug/debug_icon_provider.h"

#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QUrl>

DebugIconProvider::DebugIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString DebugIconProvider::source(const QString& assetPath, const QColor& color) {
    // HexArgb gives "#aarrggbb" and mid(1) drops the '#', e.g. opaque red yields
    // "ffff0000/assets/..."; requestImage puts the '#' back.
    return QStringLiteral("image://") + id + QLatin1Char('/') + color.name(QColor::HexArgb).mid(1) +
           QLatin1Char('/') + assetPath;
}

void DebugIconProvider::install(QQmlEngine* engine) {
    // The engine takes ownership of the provider; an existing provider under the id is kept.
    if (engine && !engine->imageProvider(id)) engine->addImageProvider(id, new DebugIconProvider);
}

QImage DebugIconProvider::requestImage(const QString& request, QSize* size, const QSize& requestedSize) {
    const qsizetype slash = request.indexOf(QLatin1Char('/'));
    const QColor color = QColor(QLatin1Char('#') + request.left(slash));
    // Decoded before the checks below, so an encoded ".." is caught as well.
    const QString path = QUrl::fromPercentEncoding(request.mid(slash + 1).toUtf8());
    // Only compiled-in assets.
    if (slash <= 0 || !color.isValid() || path.contains(QLatin1String("..")) ||
        !path.startsWith(QLatin1String("assets/"))) {
        return {};
    }
    QImageReader reader(QStringLiteral(":/") + path);
    if (requestedSize.width() > 0 && requestedSize.height() > 0) reader.setScaledSize(requestedSize);
    QImage image = reader.read();
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps each pixel's alpha and replaces its colour, so the shape stays and takes the
    // one colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    if (size) *size = image.size();
    return image;
}
