#include "views/promo/rounded_image_provider.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QUrl>

// The radius is written with two decimals, e.g. 16 becomes "16.00". Percent-encoding turns every
// '/' in the address into %2F, which keeps the id at exactly four slash-separated parts. An empty
// address yields an empty URL.
QUrl RoundedImageProvider::sourceFor(const QUrl& address, qreal radius, const QString& fit, bool topOnly) {
    if (address.isEmpty()) return {};
    return QUrl(QStringLiteral("image://%1/%2/%3/%4/%5")
                    .arg(providerId, QString::number(radius, 'f', 2), fit,
                         topOnly ? QStringLiteral("top") : QStringLiteral("all"),
                         QString::fromLatin1(QUrl::toPercentEncoding(address.toString()))));
}

void RoundedImageProvider::install(const QObject* object) {
    QQmlEngine* engine = qmlEngine(object);
    // The lookup before adding means repeated calls leave one provider per engine. Objects that
    // have no engine are skipped.
    if (engine && !engine->imageProvider(providerId))
        engine->addImageProvider(providerId, new RoundedImageProvider);
}

QImage RoundedImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() != 4) return {};
    const QUrl address(QUrl::fromPercentEncoding(parts[3].toLatin1()));
    QString path;
    if (address.isLocalFile()) {
        path = address.toLocalFile();
    } else if (address.scheme() == QLatin1String("qrc")) {
        // A qrc:/images/a.png address becomes :/images/a.png, the resource form that QImage reads.
        path = QLatin1Char(':') + address.path();
    } else {
        return {};  // never fetched from here
    }
    const QImage source(path);
    if (source.isNull()) return {};
    // An invalid or empty requested size falls back to the picture's own size.
    const QSize box = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : source.size();
    QImage out = render(source, box, parts[0].toDouble(), parts[1], parts[2] == QLatin1String("top"));
    if (size) *size = out.size();
    return out;
}

QImage RoundedImageProvider::render(const QImage& source, QSize box, qreal radius, const QString& fit,
                                    bool topOnly) {
    QImage out(box, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (source.isNull() || box.isEmpty()) return out;
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRectF bounds(QPointF(0, 0), QSizeF(box));
    // For top corners only, the rounded rectangle is extended one radius below the box and then
    // cut back to the box. Its lower rounded corners fall outside, so the bottom edge stays
    // square.
    if (topOnly) {
        clip.addRoundedRect(bounds.adjusted(0, 0, 0, radius), radius, radius);
        clip = clip.intersected([&] {
            QPainterPath rect;
            rect.addRect(bounds);
            return rect;
        }());
    } else {
        clip.addRoundedRect(bounds, radius, radius);
    }
    painter.setClipPath(clip);
    const QSizeF natural = source.size();
    QRectF target;
    // The whole picture fits inside the box, centred, with transparent bands. Example: a 200x100
    // picture in a 100x100 box is drawn at 100x50 with y 25.
    if (fit == QLatin1String("width")) {
        QSizeF scaled = natural.scaled(QSizeF(box), Qt::KeepAspectRatio);
        target =
            QRectF(QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled);
    } else {
        // "bottom" scales to the box width and aligns the bottoms, cropping overflow at the top.
        // Any other value covers the box, centred. Example: 200x100 into 100x100 is drawn 100x50
        // at y 50 with "bottom", but 200x100 at x -50 with "cover".
        const QSizeF scaled = fit == QLatin1String("bottom")
                                  ? natural * (box.width() / natural.width())
                                  : natural.scaled(QSizeF(box), Qt::KeepAspectRatioByExpanding);
        const qreal y = fit == QLatin1String("bottom") ? box.height() - scaled.height()
                                                       : (box.height() - scaled.height()) / 2;
        target = QRectF(QPointF((box.width() - scaled.width()) / 2, y), scaled);
    }
    painter.drawImage(target, source);
    return out;
}
