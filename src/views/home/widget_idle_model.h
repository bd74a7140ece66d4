#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include "support/utils/clock.h"
#include "views/widgets/context_view_model.h"
#include "views/widgets/endless_pager.h"

// The idle slideshow: the greeting images on an endless pager that advances every 6 seconds. An image
// that cannot be shown is remembered as failed and leaves the slideshow at the next build; no event
// is posted, so the home screen stays as it is.
class WidgetIdleModel : public ContextViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList images READ images NOTIFY changed)
    Q_PROPERTY(EndlessPager* pager READ pager CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed)

public:
    explicit WidgetIdleModel(QObject* parent = nullptr);

    QStringList images() const { return images_; }
    EndlessPager* pager() const { return pager_; }
    QColor backgroundColor() const { return backgroundColor_; }
    // Addresses handed to the image cache by the last precacheImages().
    const QStringList& precached() const { return precached_; }

    // Asks the engine's network access (and so the image cache) for every greeting image ahead.
    Q_INVOKABLE void precacheImages();
    // The debug overlay's payload: the slideshow's state, without items.
    Q_INVOKABLE QVariant debugPayload() const;
    // A page's picture could not be shown: both reports below, with the reason its fetch gave
    // (awaited while that fetch runs), else a fixed text.
    Q_INVOKABLE void imageFailed(const QString& url);
    // The image's load failed: logged, remembered once, rebuilt at once.
    void reportLoadFailure(const QString& url, const QString& error);
    // The page shows the error view instead: logged, remembered once, rebuilt after this frame.
    void reportErrorView(const QString& url, const QString& error);

    // Only http and https addresses are fetched.
    static bool isFetchable(const QString& url);

protected:
    void rebuild() override;

private:
    void readImages();
    void fetchEnded(const QString& url, const QString& failure);
    void reportBoth(const QString& url);

    QStringList images_;
    QStringList precached_;
    EndlessPager* pager_;
    QColor backgroundColor_;
    bool started_ = false;
    bool precachedOnce_ = false;
    Clock::Timer deferredRebuild_;
    // The ahead fetches: how many run per address, why the last one of an address failed, and the
    // addresses whose failure waits for its reason.
    QHash<QString, int> fetching_;
    QHash<QString, QString> fetchFailures_;
    QSet<QString> awaitingReason_;
};
