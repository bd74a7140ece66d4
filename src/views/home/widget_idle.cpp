/*
 * Runs the idle slideshow. Each rebuild reads the greeting images from the app context service,
 * marks every address that is not http(s) as failed, sizes the pager to the list and starts its
 * auto scroll once. It then asks the QML engine's network access to fetch the images ahead when
 * the list changed. Load failures reported from QML are logged and recorded with the service; a
 * newly recorded failure triggers a rebuild at once or after the current frame.
 */
#include "views/home/widget_idle.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QUrl>

#include "app/services/service_app_context.h"
#include "support/debug/debug_payload.h"
#include "support/libs/logger/logger.h"

using namespace std::chrono_literals;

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
    // started_ keeps later rebuilds from restarting the auto scroll.
    if (!started_) {
        started_ = true;
        pager_->startAutoScroll();
    }
    emit changed();
    // Images are fetched on the first rebuild and afterwards only when the list differs from the
    // one last fetched.
    if (!precachedOnce_ || precached_ != images_) precacheImages();
}

void WidgetIdleModel::precacheImages() {
    precachedOnce_ = true;
    precached_ = images_;
    QQmlEngine* engine = qmlEngine(this);
    // Without an engine or network manager nothing is fetched, but precachedOnce_ and precached_
    // are already set, so the same list is not tried again.
    if (!engine || !engine->networkAccessManager()) return;
    for (const QString& url : std::as_const(precached_)) {
        QNetworkReply* reply = engine->networkAccessManager()->get(QNetworkRequest(QUrl(url)));
        // Each reply deletes itself when finished; its content is never read here.
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
}

void WidgetIdleModel::reportLoadFailure(const QString& url, const QString& error) {
    logE(QStringLiteral("Failed show ") + url, error);
    // The rebuild depends on addFailedImageUrl's result, so a repeated report of one address does
    // not rebuild again.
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
