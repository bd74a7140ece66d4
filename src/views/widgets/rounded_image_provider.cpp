#include "views/widgets/rounded_image_provider.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlEngine>
#include <QThread>

#include "platform/image_cache.h"
#include "support/app/di.h"

namespace {
bool isWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Where the picture lies in the box, by the fit.
QRectF targetRect(const QSizeF& natural, const QSize& box, const QString& fit) {
    if (fit == QLatin1String("width")) {
        const QSizeF scaled = natural.scaled(QSizeF(box), Qt::KeepAspectRatio);
        // "width" fits the whole picture inside the box and centres it; e.g. 200x100 in a 100x100
        // box becomes 100x50 at y 25.
        return {QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled};
    }
    const bool bottom = fit == QLatin1String("bottom");
    // "bottom" scales to the box width and anchors the lower edge, so a tall picture loses its
    // top: 100x200 in a 100x100 box is drawn at y -100. Any other fit covers the box, centred.
    const QSizeF scaled = bottom ? natural * (box.width() / natural.width())
                                 : natural.scaled(QSizeF(box), Qt::KeepAspectRatioByExpanding);
    const qreal y = bottom ? box.height() - scaled.height() : (box.height() - scaled.height()) / 2;
    return {QPointF((box.width() - scaled.width()) / 2, y), scaled};
}

// Reads a picture file; vector pictures are drawn at the size they take in the box.
QImage readPicture(const QString& path, const QSize& requestedSize, const QString& fit) {
    QImageReader reader(path);
    const QByteArray format = reader.format();
    const QSize natural = reader.size();
    if ((format == "svg" || format == "svgz") && natural.isValid() && !natural.isEmpty() &&
        requestedSize.isValid() && !requestedSize.isEmpty()) {
        // Vector pictures are rasterised at their drawn size so they stay sharp. Other pictures
        // are read at natural size and scaled when painted.
        reader.setScaledSize(targetRect(QSizeF(natural), requestedSize, fit).size().toSize());
    }
    return reader.read();
}

QImage tinted(QImage image, const QColor& tint) {
    if (!tint.isValid() || image.isNull()) return image;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps each pixel's alpha and replaces its colour with the tint, turning the picture
    // into a one-colour shape.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    return image;
}
}  // namespace

QUrl RoundedImageProvider::sourceFor(const QUrl& address, qreal radius, const QString& fit, bool topOnly,
                                     const QColor& tint) {
    // An empty address gives an empty URL, so no request is made.
    if (address.isEmpty()) return {};
    // Percent-encoding turns the address's slashes into %2F, so the id splits into exactly four or
    // five parts. The radius has two decimals, e.g. 8 becomes "8.00".
    QString id = QStringLiteral("image://%1/%2/%3/%4/%5")
                     .arg(providerId, QString::number(radius, 'f', 2), fit,
                          topOnly ? QStringLiteral("top") : QStringLiteral("all"),
                          QString::fromLatin1(QUrl::toPercentEncoding(address.toString())));
    // The tint is written as eight ARGB hex digits without the '#', which `requestImageResponse`
    // puts back.
    if (tint.isValid()) id += QLatin1Char('/') + tint.name(QColor::HexArgb).mid(1);
    return QUrl(id);
}

void RoundedImageProvider::install(const QObject* object) {
    QQmlEngine* engine = qmlEngine(object);
    // At most one provider is added per engine, and nothing is added without an engine.
    if (engine && !engine->imageProvider(providerId))
        engine->addImageProvider(providerId, new RoundedImageProvider);
}

QQuickImageResponse* RoundedImageProvider::requestImageResponse(const QString& id,
                                                                const QSize& requestedSize) {
    const QStringList parts = id.split(QLatin1Char('/'));
    RoundedImageResponse::Request request;
    request.requestedSize = requestedSize;
    // An id of any other shape keeps an empty address, which the response reports as not a picture
    // address.
    if (parts.size() == 4 || parts.size() == 5) {
        request.radius = parts[0].toDouble();
        request.fit = parts[1];
        request.topOnly = parts[2] == QLatin1String("top");
        request.address = QUrl(QUrl::fromPercentEncoding(parts[3].toLatin1()));
        if (parts.size() == 5) request.tint = QColor(QLatin1Char('#') + parts[4]);
    }
    return new RoundedImageResponse(std::move(request));
}

RoundedImageResponse::RoundedImageResponse(Request request) : request_(std::move(request)) {
    const QUrl& address = request_.address;
    QString path;
    if (address.isLocalFile()) {
        path = address.toLocalFile();
    } else if (address.scheme() == QLatin1String("qrc")) {
        // A "qrc" URL becomes a ":"-prefixed resource path that QImageReader opens.
        path = QLatin1Char(':') + address.path();
    } else if (isWebAddress(address)) {
        // The cache manager belongs to the UI loop: the fetch runs there and reports back here.
        auto* fetch = new RoundedImageFetch(address.toString());
        connect(fetch, &RoundedImageFetch::fetched, this, &RoundedImageResponse::readFile,
                Qt::QueuedConnection);
        // The fetch is moved before its queued start is posted, so `start` runs on the application
        // thread.
        fetch->moveToThread(QCoreApplication::instance()->thread());
        QMetaObject::invokeMethod(fetch, &RoundedImageFetch::start, Qt::QueuedConnection);
        return;
    }
    // Answered from this thread's loop, once the engine listens.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            readFile(path, path.isEmpty() ? QStringLiteral("not a picture address: ") +
                                                request_.address.toDisplayString()
                                          : QString());
        },
        Qt::QueuedConnection);
}

void RoundedImageResponse::readFile(const QString& path, const QString& error) {
    // A result arriving after `cancel` or an earlier finish is dropped.
    if (finished_) return;
    if (!error.isEmpty()) {
        finish({}, error);
        return;
    }
    const QImage source = tinted(readPicture(path, request_.requestedSize, request_.fit), request_.tint);
    if (source.isNull()) {
        finish({}, QStringLiteral("cannot read the picture ") + request_.address.toDisplayString());
        return;
    }
    const QSize& requested = request_.requestedSize;
    // Without a usable requested size, the box is the picture's own size.
    const QSize box = requested.isValid() && !requested.isEmpty() ? requested : source.size();
    finish(RoundedImageProvider::render(source, box, request_.radius, request_.fit, request_.topOnly), {});
}

void RoundedImageResponse::cancel() {
    finish({}, QStringLiteral("cancelled"));
}

void RoundedImageResponse::finish(QImage image, const QString& error) {
    // The engine gets a single `finished`, whichever of read, fetch or cancel comes first.
    if (finished_) return;
    finished_ = true;
    image_ = std::move(image);
    error_ = error;
    emit finished();
}

QQuickTextureFactory* RoundedImageResponse::textureFactory() const {
    return QQuickTextureFactory::textureFactoryForImage(image_);
}

void RoundedImageFetch::start() {
    if (!di.isRegistered<ImageCacheManager>()) {
        done({}, QStringLiteral("no image cache"));
        return;
    }
    const auto cache = di.get<ImageCacheManager>();
    // A cached file answers at once, without a download.
    if (const auto file = cache->getFileFromCache(url_)) {
        done(file->path, {});
        return;
    }
    // The manager refuses anything but http(s) before it returns.
    cache->downloadFile(url_, {},
                        [self = QPointer<RoundedImageFetch>(this)](const ImageDownloadResult& result) {
                            // The guard drops the callback when the fetch object no longer exists.
                            if (!self) return;
                            self->done(result.file ? result.file->path : QString(), result.error);
                        });
}

void RoundedImageFetch::done(const QString& path, const QString& error) {
    // An empty path without an error still reports one, so the response never tries to read an
    // empty path.
    emit fetched(path, path.isEmpty() && error.isEmpty() ? QStringLiteral("no picture") : error);
    // The fetch deletes itself after its one report.
    deleteLater();
}

QImage RoundedImageProvider::render(const QImage& source, QSize box, qreal radius, const QString& fit,
                                    bool topOnly) {
    QImage out(box, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // A null source or empty box gives a transparent image of the box's size.
    if (source.isNull() || box.isEmpty()) return out;
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRectF bounds(QPointF(0, 0), QSizeF(box));
    if (topOnly) {
        // For top corners only, the rounded rect is extended one radius below the box and cut back
        // to it, so the lower corners fall outside and stay square.
        clip.addRoundedRect(bounds.adjusted(0, 0, 0, radius), radius, radius);
        QPainterPath rect;
        rect.addRect(bounds);
        clip = clip.intersected(rect);
    } else {
        clip.addRoundedRect(bounds, radius, radius);
    }
    painter.setClipPath(clip);
    painter.drawImage(targetRect(QSizeF(source.size()), box, fit), source);
    return out;
}
