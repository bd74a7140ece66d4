/*
 * Keeps downloaded images as files under one folder, each named by the SHA-256 of its address
 * string. It also gives the QML engine a factory whose network managers share a disk cache in the
 * "network" subfolder. getFileFromCache only checks that the file exists. downloadFile fetches
 * over http(s) only, enforces maxFileBytes both from the announced length and while data arrives,
 * checks the status, that the body is non-empty and that it is a picture, writes the file
 * atomically, and reports through the callback. The default instance is held weakly, so it
 * disappears once its owner releases it.
 */
#include "platform/image_cache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlNetworkAccessManagerFactory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

Q_LOGGING_CATEGORY(lcImageCache, "lumeno.platform.image_cache")

namespace {
// Held weakly: the owner (the locator) decides how long it lives.
std::weak_ptr<ImageCacheManager>& defaultManager() {
    // Filled by setDefaultInstance; it never keeps the manager alive by itself.
    static std::weak_ptr<ImageCacheManager> manager;
    return manager;
}

// The QML engine calls `create` from its loader threads: it only reads the folder.
class DiskCacheNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit DiskCacheNetworkFactory(QString folder) : folder_(std::move(folder)) {}
    QNetworkAccessManager* create(QObject* parent) override {
        // The engine's parent owns the manager, and the manager owns its cache, so both go away
        // together.
        auto* network = new QNetworkAccessManager(parent);
        auto* cache = new QNetworkDiskCache(network);
        cache->setCacheDirectory(folder_);
        cache->setMaximumCacheSize(ImageCacheManager::maxNetworkCacheBytes);
        network->setCache(cache);
        return network;
    }

private:
    const QString folder_;
};

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString tooLarge() {
    return QStringLiteral("the image is larger than %1 bytes").arg(ImageCacheManager::maxFileBytes);
}

// Whether the body starts as a picture of a known format. A 2xx answer can carry an error page; kept, it
// would fail every later load of its address without another request.
bool isPicture(const QByteArray& body) {
    // The buffer works on the body, and canRead looks only at the leading bytes to find a format.
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

// Replaces the file at once, so a crash never leaves half an image under the address's name.
QString store(const QString& path, const QByteArray& body) {
    // Creates the cache folder on the first store.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // A short write counts as a failure; an uncommitted QSaveFile discards its temporary file, so
    // the old image, if any, stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        return QStringLiteral("cannot write the image file ") + path + QStringLiteral(": ") +
               file.errorString();
    }
    return {};
}
}  // namespace

ImageCacheManager::ImageCacheManager(QString folder)
    : folder_(std::move(folder)),
      factory_(std::make_unique<DiskCacheNetworkFactory>(folder_ + QStringLiteral("/network"))) {}

ImageCacheManager::~ImageCacheManager() = default;

QString ImageCacheManager::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QString ImageCacheManager::filePath(const QString& url) const {
    // 64 hex characters; the same address string always maps to the same file, while a spelling
    // that differs only in case or encoding gets a separate one.
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder_ + QLatin1Char('/') + QString::fromLatin1(hash);
}

std::optional<CachedImageFile> ImageCacheManager::getFileFromCache(const QString& url) const {
    const QString path = filePath(url);
    // Only a regular file counts; its content is not checked here.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return CachedImageFile{url, path, true};
}

void ImageCacheManager::downloadFile(const QString& url, const Headers& headers,
                                     std::function<void(ImageDownloadResult)> done) {
    // Strict parsing turns a malformed address into an invalid QUrl, which the next check rejects.
    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address)) {
        // This is the only path that calls done before downloadFile returns; all others call it
        // later, from the event loop.
        done({std::nullopt, QStringLiteral("images are fetched over http(s) only: ") + url});
        return;
    }
    // Made on the first download and reused for every later one.
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    QNetworkReply* reply = network_->get(request);

    struct Pending {
        QByteArray body;
        QString error;
    };
    // Shared by the three handlers, so the body and the first error outlive any single signal.
    auto pending = std::make_shared<Pending>();
    // The first error wins. The abort still ends in finished, where this stored reason is reported
    // in place of Qt's cancellation text.
    auto refuse = [reply, pending](const QString& error) {
        if (!pending->error.isEmpty()) return;
        pending->error = error;
        reply->abort();
    };
    // An announced length over the limit stops the download before any body arrives; a missing
    // header lets the size check on the data decide.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxFileBytes) refuse(tooLarge());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, pending, refuse] {
        // Data arriving after a refusal is discarded, not appended.
        if (!pending->error.isEmpty()) return;
        pending->body += reply->readAll();
        if (pending->body.size() > maxFileBytes) refuse(tooLarge());
    });
    const QString path = filePath(url);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, pending, path, url, done] {
        reply->deleteLater();
        if (pending->error.isEmpty()) {
            // Collects any bytes the last readyRead left unread, then checks the limit once more.
            pending->body += reply->readAll();
            if (pending->body.size() > maxFileBytes) pending->error = tooLarge();
        }
        // Checks run in order, so the reported error is the first that applies: size, network,
        // status, empty body, not a picture, write.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QString error = pending->error;
        if (error.isEmpty() && reply->error() != QNetworkReply::NoError) error = reply->errorString();
        // Catches answers outside 2xx that Qt did not report as network errors.
        if (error.isEmpty() && (status < 200 || status > 299)) {
            error = QStringLiteral("HTTP status %1").arg(status);
        }
        if (error.isEmpty() && pending->body.isEmpty()) error = QStringLiteral("the image is empty");
        if (error.isEmpty() && !isPicture(pending->body))
            error = QStringLiteral("the answer is not a picture");
        // store returns "" on success, so the error stays empty only when the file was written.
        if (error.isEmpty()) error = store(path, pending->body);
        if (!error.isEmpty()) {
            qCDebug(lcImageCache) << "download failed" << url << error;
            done({std::nullopt, error});
            return;
        }
        // Same fields as getFileFromCache returns, except the third, which is false here.
        done({CachedImageFile{url, path, false}, {}});
    });
}

std::shared_ptr<ImageCacheManager> ImageCacheManager::defaultInstance() {
    // Empty when no manager was set or its owner has released it.
    return defaultManager().lock();
}

void ImageCacheManager::setDefaultInstance(std::shared_ptr<ImageCacheManager> manager) {
    defaultManager() = std::move(manager);
}
