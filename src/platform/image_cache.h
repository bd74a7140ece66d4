#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QQmlNetworkAccessManagerFactory;

Q_DECLARE_LOGGING_CATEGORY(lcImageCache)

// One file of the image cache.
struct CachedImageFile {
    QString url;
    QString path;
    bool fromCache = false;  // found on disk rather than downloaded by this call
};

// The outcome of a download: the stored file, or the reason there is none.
struct ImageDownloadResult {
    std::optional<CachedImageFile> file;
    QString error;
};

// Images fetched by address and kept on disk, one file per address named by the SHA-256 of the
// address. Only http(s) addresses are fetched, and a body longer than `maxFileBytes` fails the
// download. The QML engine's network images take their managers from `networkAccessManagerFactory()`,
// which keep a size-limited disk cache in a folder of their own inside `folder()`.
class ImageCacheManager {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    static inline qint64 maxFileBytes = 20 * 1024 * 1024;
    static inline qint64 maxNetworkCacheBytes = 100 * 1024 * 1024;

    explicit ImageCacheManager(QString folder = defaultFolder());
    ~ImageCacheManager();
    ImageCacheManager(const ImageCacheManager&) = delete;
    ImageCacheManager& operator=(const ImageCacheManager&) = delete;

    // "<CacheLocation>/images".
    static QString defaultFolder();
    const QString& folder() const { return folder_; }
    // Where the file of `url` is kept.
    QString filePath(const QString& url) const;

    // The kept file of `url`, or none.
    std::optional<CachedImageFile> getFileFromCache(const QString& url) const;
    // Fetches `url` with `headers` and keeps the body (a 2xx answer that reads as a picture) as its file.
    // `done` is called once on the UI loop; a refused address is answered before this returns.
    void downloadFile(const QString& url, const Headers& headers,
                      std::function<void(ImageDownloadResult)> done);

    // For QQmlEngine::setNetworkAccessManagerFactory; lives as long as this manager.
    QQmlNetworkAccessManagerFactory* networkAccessManagerFactory() const { return factory_.get(); }

    // The instance the network image view uses (none until the start sets it; not kept alive here).
    static std::shared_ptr<ImageCacheManager> defaultInstance();
    static void setDefaultInstance(std::shared_ptr<ImageCacheManager> manager);

private:
    QString folder_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<QQmlNetworkAccessManagerFactory> factory_;
};
