/*
 * Keeps the design overlay's switch and address in ToolsStorage through the di container, and
 * fetches the frame's picture from the design service's image interface. loadFromUrl parses the
 * address, asks the export endpoint (with the token) for a picture address, then downloads that
 * picture. setFigmaUrl wraps the fetch with the tool's loading, picture and error state, posting
 * EventFigmaUpdate on the event bus before and after, and uses a generation counter so only the
 * latest call applies its result. init must supply the token first, or every load throws.
 */
#include "support/libs/figma/tools_figma.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <stdexcept>

#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/rest/http/http_client.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

namespace {

std::runtime_error failure(const QString& text) {
    return std::runtime_error(text.toStdString());
}

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // Only http or https addresses that have a host pass.
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

}  // namespace

namespace {
// The frame is built in set-ups that never open the preferences; there nothing is stored.
bool canRead() {
    // Reads are guarded so a missing or closed storage yields false or an empty address.
    return di.isRegistered<ToolsStorage>() && di.get<ToolsStorage>()->isOpen();
}
}  // namespace

bool ToolsFigma::isFigmaEnabled() {
    return canRead() && di.get<ToolsStorage>()->getBool(figmaEnabledKey);
}

void ToolsFigma::setFigmaEnabled(bool value) {
    // Unlike the readers, this writes without the canRead guard, so it needs a registered storage.
    di.get<ToolsStorage>()->putBool(figmaEnabledKey, value);
}

QString ToolsFigma::getFigmaUrl() {
    return canRead() ? di.get<ToolsStorage>()->getString(figmaUrlKey) : QString();
}

void ToolsFigma::postUpdate() {
    di.get<ToolsEventBus>()->post(EventFigmaUpdate{});
}

std::optional<std::pair<QString, QString>> ToolsFigma::extractFileKeyAndNodeId(const QString& url) {
    // StrictMode makes an address with invalid characters invalid instead of correcting it.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) return std::nullopt;
    const QStringList segments = parsed.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The second path segment is taken as the file key, e.g. "/file/AbC123/Name" gives "AbC123";
    // the first segment is not checked.
    if (segments.size() < 2) return std::nullopt;
    // The key names a file of the service; anything else could change which resource is asked for.
    static const QRegularExpression fileKeyPattern(QStringLiteral("^[A-Za-z0-9]+$"));
    const QString fileKey = segments.at(1);
    if (!fileKeyPattern.match(fileKey).hasMatch()) return std::nullopt;
    const QString nodeId = QUrlQuery(parsed).queryItemValue(QStringLiteral("node-id"), QUrl::FullyDecoded);
    // Without a node-id query item there is nothing to export.
    if (nodeId.isEmpty()) return std::nullopt;
    return std::make_pair(fileKey, nodeId);
}

Task<QByteArray> ToolsFigma::loadFromUrl(QString url) {
    if (figmaToken_.isEmpty())
        throw failure(QStringLiteral("figmaToken is Empty. Please call ToolsFigma.init with figmaToken."));
    const auto extracted = extractFileKeyAndNodeId(url);
    if (!extracted) throw failure(QStringLiteral("Error: not extracted"));
    const QString fileKey = extracted->first;
    // The service expects colons, so every dash is replaced: "12-34" becomes "12:34".
    const QString nodeId = QString(extracted->second).replace(QLatin1Char('-'), QLatin1Char(':'));

    BaseOptions options;
    options.baseUrl = baseUrl_;
    // A new client is built for each call, pointed at the current base address.
    HttpClient client(options);
    RequestOptions exportRequest =
        client.newRequest(QStringLiteral("GET"), QStringLiteral("/v1/images/") + encodePathSegment(fileKey));
    exportRequest.queryParameters = {{QStringLiteral("ids"), nodeId},
                                     {QStringLiteral("format"), QStringLiteral("png")}};
    exportRequest.headers.set(QStringLiteral("X-Figma-Token"), figmaToken_);
    const HttpResponse answer = co_await client.fetch(std::move(exportRequest));
    // Any status other than 200 fails with the same text, whatever the body says.
    if (answer.statusCode != 200) throw failure(QStringLiteral("Error: UNKNOWN"));
    if (!answer.data.is_object() || !answer.data.contains("images") || !answer.data["images"].is_object()) {
        throw failure(QStringLiteral("TypeError: the answer holds no \"images\" object"));
    }
    const Json& images = answer.data["images"];
    // The images object is keyed by the converted id, e.g. "12:34".
    const auto found = images.find(nodeId.toStdString());
    if (found == images.end() || !found->is_string())
        throw failure(QStringLiteral("Error: imageUrl == null"));
    const QString imageUrl = QString::fromStdString(found->get<std::string>());
    // A picture address that is not http(s) with a host is never downloaded.
    if (!isWebAddress(QUrl(imageUrl))) throw failure(QStringLiteral("Error: imageUrl is not a web address"));

    // The download goes to a storage host of its own: it never carries the token.
    RequestOptions download = client.newRequest(QStringLiteral("GET"), imageUrl);
    // The picture is kept as raw bytes rather than parsed.
    download.responseType = ResponseType::bytes;
    const HttpResponse picture = co_await client.fetch(std::move(download));
    if (picture.statusCode != 200)
        throw failure(QStringLiteral("Error: ") + QString::fromUtf8(picture.bytes));
    co_return picture.bytes;
}

Task<std::optional<QByteArray>> ToolsFigma::setFigmaUrl(QString url) {
    auto self = shared_from_this();  // the fetch may outlive every other holder
    di.get<ToolsStorage>()->putString(figmaUrlKey, url);
    figmaUrl_ = url;
    // This call's stamp; any later call raises generation_ and makes this result stale.
    const quint64 generation = ++generation_;
    isLoading_ = true;
    // The picture and error are cleared and an update is posted, so the widgets show loading from
    // the start.
    image_.reset();
    error_.reset();
    postUpdate();
    std::optional<QString> failed;
    QByteArray bytes;
    try {
        // Every exception is caught and turned into text, so the state below is updated in every
        // case.
        bytes = co_await loadFromUrl(url);
    } catch (const std::exception& error) {
        failed = QString::fromUtf8(error.what());
    } catch (...) {
        failed = QStringLiteral("unknown error");
    }
    // Failures are logged even when a newer call makes them stale.
    if (failed) logE(QStringLiteral("Error"), *failed);
    // A newer call owns the state now, even when it named the same address again.
    if (generation == generation_) {
        isLoading_ = false;
        if (failed) {
            error_ = failed;
            image_.reset();
        } else {
            // On success error_ stays empty, as it was cleared at the start of this call.
            image_ = bytes;
        }
        postUpdate();
    }
    // A stale call returns whatever the newer call holds at this point, which may be empty.
    std::optional<QByteArray> held = image_;  // a copy: the promise takes its value by moving
    co_return held;
}
