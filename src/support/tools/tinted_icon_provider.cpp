/*
 * Serves tinted SVG icons to QML: source builds the address, install adds the provider to an
 * engine, and requestImage reads colour and path back, renders the resource SVG at the wanted size
 * and paints the colour over its drawn pixels.
 */
#include "support/tools/tinted_icon_provider.h"

#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QUrl>

TintedIconProvider::TintedIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString TintedIconProvider::source(const QString& assetPath, const QColor& color) {
    // The colour's "#aarrggbb" name loses its '#', so opaque red gives "ffff0000".
    return QStringLiteral("image://") + id + QLatin1Char('/') + color.name(QColor::HexArgb).mid(1) +
           QLatin1Char('/') + assetPath;
}

void TintedIconProvider::install(QQmlEngine* engine) {
    if (engine && !engine->imageProvider(id)) engine->addImageProvider(id, new TintedIconProvider);
}

QImage TintedIconProvider::requestImage(const QString& request, QSize* size, const QSize& requestedSize) {
    const qsizetype slash = request.indexOf(QLatin1Char('/'));
    const QColor color = QColor(QLatin1Char('#') + request.left(slash));
    const QString path = QUrl::fromPercentEncoding(request.mid(slash + 1).toUtf8());
    // Only compiled-in assets: the path never leaves the resources.
    QSvgRenderer renderer;
    // slash <= 0 rejects a request without a slash or with an empty colour.
    if (slash <= 0 || !color.isValid() || path.contains(QLatin1String("..")) ||
        !path.startsWith(QLatin1String("assets/")) || !renderer.load(QStringLiteral(":/") + path)) {
        return {};
    }
    QSize target = renderer.defaultSize();
    // Two given sizes are used as they are; one given size scales the other by the SVG's aspect
    // ratio, so 24×12 with width 48 gives 48×24.
    if (requestedSize.width() > 0 && requestedSize.height() > 0) {
        target = requestedSize;
    } else if (requestedSize.width() > 0) {
        target = target.scaled(requestedSize.width(), INT_MAX, Qt::KeepAspectRatio);
    } else if (requestedSize.height() > 0) {
        target = target.scaled(INT_MAX, requestedSize.height(), Qt::KeepAspectRatio);
    }
    // An empty size still gives a 1×1 transparent image.
    QImage image(target.isEmpty() ? QSize(1, 1) : target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Source-in keeps the coverage of the drawn pixels and replaces their colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    if (size) *size = image.size();
    return image;
}
