#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "platform/image_cache.h"
#include "support/utils/async.h"

// The download cache of the dish images. When the design's "background_dish" asks for an edge
// colour ("color_left", "color_right"), the first fetch of an image stores the colour of its
// bottom-left or bottom-right pixel and posts EventDishImageLoaded; a changed mode forgets them all.
class ServiceDishImages {
public:
    static inline const QString keyConcurrentFetches =
        QStringLiteral("ServiceDishImages.keyConcurrentFetches");
    // The "Accept" value of image downloads.
    static const QByteArray acceptHeader;

    ServiceDishImages();

    // The background colour for the dish image at `url`, or none.
    std::optional<QColor> getColor(const QString& url);
    // The image view's entry point: the cached or freshly downloaded file of `url`.
    Task<CachedImageFile> getImageFile(QString url);
    // Forwarded to the application's image cache manager.
    Task<CachedImageFile> downloadFile(QString url, ImageCacheManager::Headers headers = {});
    std::optional<CachedImageFile> getFileFromCache(const QString& url) const;
    // Forgets all colours.
    void clearCache();

    // The colour of the bottom-left (`leftEdge`) or bottom-right pixel; none for an image that is not
    // 8 bits per channel (the picture is still shown, on the variant's background). Throws for bytes
    // that are not an image.
    static std::optional<QColor> extractColor(const QByteArray& bytes, bool leftEdge);

    const std::optional<QString>& mode() const { return mode_; }
    int fetchesInProgress() const { return fetchesInProgress_; }
    int concurrentFetches() const { return concurrentFetches_; }

private:
    void checkDesign();
    Task<CachedImageFile> fetchAndCacheImage(QString url);
    bool extractsColors() const;

    QHash<QString, QColor> colors_;
    std::optional<QString> mode_;
    int fetchesInProgress_ = 0;
    int concurrentFetches_ = 10;
};
