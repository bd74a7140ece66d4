/*
 * Fetches dish images through ImageCacheManager, cache first. For the "color_left" and
 * "color_right" background modes it keeps the colour of each image's bottom-left or bottom-right
 * pixel, so a dish can be drawn on a matching colour. The design's backgroundDish value is re-read
 * on each getColor and getImageFile, and a change clears the stored colours. Any other non-empty
 * mode except "default" is parsed as one fixed colour. Each newly stored colour posts
 * EventDishImageLoaded with its URL.
 */
#include "app/services/service_dish_images.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <stdexcept>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/models/events.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_mapper.h"
#include "support/tools/tools_storage.h"

namespace {
const QString kLeft = QStringLiteral("color_left");
const QString kRight = QStringLiteral("color_right");

// "H:MM:SS.ffffff"
QString durationText(std::chrono::microseconds duration) {
    using namespace std::chrono;
    // For example, 3723000001 µs gives "1:02:03.000001".
    const auto h = duration_cast<hours>(duration);
    const auto m = duration_cast<minutes>(duration - h);
    const auto s = duration_cast<seconds>(duration - h - m);
    const auto us = duration - h - m - s;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(h.count())
        .arg(m.count(), 2, 10, QLatin1Char('0'))
        .arg(s.count(), 2, 10, QLatin1Char('0'))
        .arg(us.count(), 6, 10, QLatin1Char('0'));
}

// Only the channel type is checked: unsigned integer or byte formats are sampled, and float
// formats give no colour.
bool hasEightBitChannels(const QImage& image) {
    const auto kind = image.pixelFormat().typeInterpretation();
    return kind == QPixelFormat::UnsignedInteger || kind == QPixelFormat::UnsignedByte;
}
}  // namespace

const QByteArray ServiceDishImages::acceptHeader =
    "image/png,image/bmp,image/jpg,image/tiff,image/gif,image/jpeg,image/webp";

// Reads the stored limit only when storage is registered and open. A missing or non-numeric value
// keeps the member's initial value.
ServiceDishImages::ServiceDishImages() {
    if (!di.isRegistered<ToolsStorage>()) return;
    auto storage = di.get<ToolsStorage>();
    if (!storage->isOpen()) return;
    bool ok = false;
    const int value = storage->getString(keyConcurrentFetches).toInt(&ok);
    if (ok) concurrentFetches_ = value;
}

void ServiceDishImages::checkDesign() {
    const std::optional<QString> mode = di.get<ServiceZarvinDesign>()->designConfig().backgroundDish;
    // Absent compared with absent counts as equal, so colours survive until the mode really
    // changes.
    if (mode == mode_) return;
    mode_ = mode;
    clearCache();
}

bool ServiceDishImages::extractsColors() const {
    return mode_ == kLeft || mode_ == kRight;
}

std::optional<QColor> ServiceDishImages::getColor(const QString& url) {
    checkDesign();
    // Absent, empty and "default" modes give no colour.
    if (!mode_ || mode_->isEmpty() || *mode_ == QLatin1String("default")) return std::nullopt;
    if (extractsColors()) {
        const auto stored = colors_.constFind(url);
        // An empty URL never has a colour. Otherwise the colour exists only after
        // fetchAndCacheImage has extracted it for this URL.
        if (url.isEmpty() || stored == colors_.constEnd()) return std::nullopt;
        return *stored;
    }
    try {
        // Any other mode is one fixed colour for every dish. Text that asColor rejects with
        // invalid_argument gives no colour.
        return ToolsMapper::asColor(*mode_);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

Task<CachedImageFile> ServiceDishImages::getImageFile(QString url) {
    checkDesign();
    co_return co_await fetchAndCacheImage(std::move(url));
}

Task<CachedImageFile> ServiceDishImages::downloadFile(QString url, ImageCacheManager::Headers headers) {
    Completer<CachedImageFile> done;
    // Turns the callback into an awaitable: the completer resolves with the file or fails with the
    // manager's error text.
    di.get<ImageCacheManager>()->downloadFile(url, headers, [done](ImageDownloadResult result) mutable {
        if (result.file) {
            done.complete(std::move(*result.file));
        } else {
            done.fail(std::runtime_error(result.error.toStdString()));
        }
    });
    co_return co_await done.future();
}

std::optional<CachedImageFile> ServiceDishImages::getFileFromCache(const QString& url) const {
    return di.get<ImageCacheManager>()->getFileFromCache(url);
}

void ServiceDishImages::clearCache() {
    colors_.clear();
}

std::optional<QColor> ServiceDishImages::extractColor(const QByteArray& bytes, bool leftEdge) {
    QImage image;
    // A decode failure throws, and fetchAndCacheImage logs it and rethrows.
    if (!image.loadFromData(bytes) || image.isNull()) throw std::runtime_error("the image cannot be decoded");
    if (!hasEightBitChannels(image)) return std::nullopt;
    // Samples the bottom row's leftmost or rightmost pixel. For example, a 200×100 image in right
    // mode samples (199, 99).
    const QRgb pixel = image.pixel(leftEdge ? 0 : image.width() - 1, image.height() - 1);
    return QColor(qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel));
}

Task<CachedImageFile> ServiceDishImages::fetchAndCacheImage(QString url) {
    // Counts fetches in flight. The finish log shows the count, and both the success and the error
    // path decrement it.
    ++fetchesInProgress_;
    const auto startedAt = Clock::instance().monotonicNow();
    try {
        std::optional<CachedImageFile> file = getFileFromCache(url);
        // Cache first; only a miss downloads, with an Accept header listing the image types.
        if (!file) file = co_await downloadFile(url, {{QByteArrayLiteral("Accept"), acceptHeader}});
        QFile image(file->path);
        // When the path no longer exists, colour extraction is skipped but the file is still
        // returned.
        if (image.exists()) {
            if (!image.open(QIODevice::ReadOnly)) {
                throw std::runtime_error("cannot read " + file->path.toStdString());
            }
            const QByteArray bytes = image.readAll();
            // A URL whose colour is already known is not decoded again.
            if (extractsColors() && !colors_.contains(url)) {
                // mode_ == kLeft picks the left edge. Otherwise it is the right edge, since
                // extractsColors allows only these two modes.
                if (const auto color = extractColor(bytes, mode_ == kLeft)) {
                    colors_.insert(url, *color);
                    // Posted only when a new colour is stored, so listeners can redraw that dish.
                    di.get<ToolsEventBus>()->post(EventDishImageLoaded{url});
                }
            }
        }
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            Clock::instance().monotonicNow() - startedAt);
        logI(QStringLiteral("Конец загрузки изображения. Время[%1] Кеш[%2] Очередь[%3] url[%4]")
                 .arg(durationText(took), file->fromCache ? QStringLiteral("true") : QStringLiteral("false"))
                 .arg(fetchesInProgress_)
                 .arg(url));
        --fetchesInProgress_;
        co_return *file;
    } catch (...) {
        logE(QStringLiteral("Ошибка при загрузке изображения: ") + url, std::current_exception());
        --fetchesInProgress_;
        // Rethrows, so getImageFile's caller sees the original error.
        throw;
    }
}
