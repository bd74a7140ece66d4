/*
 * Runs the idle slideshow and tracks why its images fail. Each rebuild refreshes the image list,
 * pager and background, and precacheImages() starts fetches whose outcomes fetchEnded() records
 * per address. When QML reports a failed picture, imageFailed() reports at once with any recorded
 * reason. If a fetch for that address is still running, the address waits in awaitingReason_ until
 * fetchEnded() reports it. reportBoth() then logs and records the failure through both report
 * paths.
 */
#include "views/home/widget_idle_model.h"

#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QUrl>

#include "app/services/service_app_context.h"
#include "support/debug/debug_payload.h"
#include "support/libs/logger/logger.h"

using namespace std::chrono_literals;

namespace {
// Why an answer cannot be shown as a picture, or "" when it can.
QString failureOf(QNetworkReply& reply) {
    // A status outside 200 to 299 takes precedence over the network error, e.g. a 404 gives "HTTP
    // status 404". A reply without a status goes on to the error check.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP status %1").arg(status.toInt());
    if (reply.error() != QNetworkReply::NoError) return reply.errorString();
    // QImageReader probes the reply's data for a readable image format.
    if (!QImageReader(&reply).canRead()) return QStringLiteral("the answer is not a picture");
    return {};
}
}  // namespace

WidgetIdleModel::WidgetIdleModel(QObject* parent) : ContextViewModel(parent), pager_(new EndlessPager(this)) {
    pager_->setAdvancesSingleItem(true);
}

bool WidgetIdleModel::isFetchable(const QString& url) {
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void WidgetIdleModel::readImages() {
    const auto service = di.get<ServiceAppContext>();
    // An address that is not fetched is never shown: it counts as failed.
    for (const QString& url : service->getGreetingPromoImages()) {
        if (isFetchable(url)) continue;
        logE(QStringLiteral("Failed show ") + url, QStringLiteral("not an http(s) address"));
        service->addFailedImageUrl(url);
    }
    images_ = service->getGreetingPromoImages();
}

void WidgetIdleModel::rebuild() {
    readImages();
    backgroundColor_ = VARIANT_VALUE(colorPlainFFFFFF, colorBasic080808, colorGeneralFF6060);
    pager_->setCount(static_cast<int>(images_.size()));
    if (!started_) {
        started_ = true;
        pager_->startAutoScroll();
    }
    emit changed();
    if (!precachedOnce_ || precached_ != images_) precacheImages();
}

void WidgetIdleModel::precacheImages() {
    precachedOnce_ = true;
    precached_ = images_;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || !engine->networkAccessManager()) return;
    for (const QString& url : std::as_const(precached_)) {
        QNetworkReply* reply = engine->networkAccessManager()->get(QNetworkRequest(QUrl(url)));
        // Counted per address, because one URL can appear twice in the list or be fetched again by
        // a later call before the first fetch finishes.
        ++fetching_[url];
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        // deleteLater is deferred, so `reply` is still valid inside this lambda.
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, url] { fetchEnded(url, failureOf(*reply)); });
    }
}

void WidgetIdleModel::fetchEnded(const QString& url, const QString& failure) {
    // Decrement, then drop the entry at zero. For example, two fetches of one URL leave a count of
    // 1 after the first ends, so the address still counts as fetching.
    if (--fetching_[url] <= 0) fetching_.remove(url);
    if (failure.isEmpty()) {
        // A later success clears an older reason, so the last fetch to end decides.
        fetchFailures_.remove(url);
    } else {
        fetchFailures_[url] = failure;
    }
    // A waiting failure is reported only after the last fetch of the address ends, and only if QML
    // already reported it.
    if (!fetching_.contains(url) && awaitingReason_.remove(url)) reportBoth(url);
}

void WidgetIdleModel::imageFailed(const QString& url) {
    // While a fetch runs its reason is not yet known, so the report waits for fetchEnded.
    if (fetching_.contains(url)) {
        awaitingReason_.insert(url);
        return;
    }
    reportBoth(url);
}

void WidgetIdleModel::reportBoth(const QString& url) {
    // Without a recorded reason, e.g. the fetch succeeded but the view still failed, the fixed
    // text is used.
    const QString reason = fetchFailures_.value(url, QStringLiteral("image failed to load"));
    // Both of the loader's reports, each with its line: the error view comes first and defers the rebuild.
    reportErrorView(url, reason);
    reportLoadFailure(url, reason);
}

void WidgetIdleModel::reportLoadFailure(const QString& url, const QString& error) {
    logE(QStringLiteral("Failed show ") + url, error);
    if (di.get<ServiceAppContext>()->addFailedImageUrl(url)) requestRebuild();
}

void WidgetIdleModel::reportErrorView(const QString& url, const QString& error) {
    logE(QStringLiteral("errorWidget ") + url, error);
    if (!di.get<ServiceAppContext>()->addFailedImageUrl(url)) return;
    // Called while the page builds: the list changes after this frame.
    deferredRebuild_ = Clock::instance().singleShot(0ms, [this] { requestRebuild(); });
}

QVariant WidgetIdleModel::debugPayload() const {
    return QVariant::fromValue(DebugPayload(QStringLiteral("WidgetIdleState")));
}
