#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QVariantList>
#include <memory>
#include <optional>

#include "app/tools/design_follower.h"
#include "support/debug/debug_payload.h"
#include "support/libs/json_models/json_serializable_model.h"
#include "support/utils/async.h"
#include "support/utils/clock.h"
#include "support/utils/lifetime.h"

template <class T>
class EventBusSubscriber;
struct EventAppContextChanged;

// The home screen's view model. At its creation it arms the log sender's timer, switches the debug
// overlay's icon off and listens for the rebuilds; after the first frame it checks the pairing, the
// token and the connection. Every build chooses the idle slideshow or the main layout from the
// current context, and the main layout's parts.
class ScreenHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showIdle READ showIdle NOTIFY changed)
    Q_PROPERTY(bool showPayment READ showPayment NOTIFY changed)
    Q_PROPERTY(bool showPromoBar READ showPromoBar NOTIFY changed)
    Q_PROPERTY(bool hasClient READ hasClient NOTIFY changed)
    Q_PROPERTY(bool isWideScreen READ isWideScreen NOTIFY changed)
    Q_PROPERTY(int leftFlex READ leftFlex NOTIFY changed)
    Q_PROPERTY(int rightFlex READ rightFlex NOTIFY changed)
    Q_PROPERTY(QColor scaffoldColor READ scaffoldColor NOTIFY changed)
    Q_PROPERTY(QColor systemBarColor READ systemBarColor NOTIFY changed)
    Q_PROPERTY(QColor leftColumnColor READ leftColumnColor NOTIFY changed)
    Q_PROPERTY(int builds READ builds NOTIFY changed)
    // PromoItems records for the pager.
    Q_PROPERTY(QVariantList promotions READ promotions NOTIFY changed)
    Q_PROPERTY(QVariantList recommendations READ recommendations NOTIFY changed)
    Q_PROPERTY(bool showServiceIcons READ showServiceIcons NOTIFY showServiceIconsChanged)

public:
    static inline const QString scaffoldKey = QStringLiteral("HomeScreen_ScaffoldKey");

    explicit ScreenHomeModel(QObject* parent = nullptr);
    ~ScreenHomeModel() override;

    bool showIdle() const { return showIdle_; }
    bool showPayment() const { return showPayment_; }
    bool showPromoBar() const { return showPromoBar_; }
    bool hasClient() const { return hasClient_; }
    bool isWideScreen() const { return isWideScreen_; }
    int leftFlex() const { return isWideScreen_ ? 540 : 384; }
    int rightFlex() const { return isWideScreen_ ? 484 : 384; }
    QColor scaffoldColor() const { return scaffoldColor_; }
    QColor systemBarColor() const { return systemBarColor_; }
    QColor leftColumnColor() const { return leftColumnColor_; }
    // The scaffold's colour in the active design (the order stands on it).
    static QColor scaffoldColorOfDesign();
    // The left column's colour in the active design (the cards stand on it).
    static QColor leftColumnColorOfDesign();
    int builds() const { return builds_; }
    QVariantList promotions() const { return promotions_; }
    QVariantList recommendations() const { return recommendations_; }
    bool showServiceIcons() const { return showServiceIcons_; }

    // The window's logical size for the "ScreenParams" line; the UI's window when none is set.
    void setWindowSize(std::optional<QSizeF> size) { windowSize_ = size; }

    // Called once after the window's first frame: starts checkConfig.
    void onFirstFrame();

    // The connection check: the connect dialog without a pairing; otherwise a token when none is
    // held, connect, then subscribe. Never fails; its error alerts retry it.
    Task<void> checkConfig();

    // A double tap on the main layout: the order view's service icons for 5 seconds.
    Q_INVOKABLE void onDoubleTap();
    // The order view's settings icon: the PIN when one is set, then the connect or status dialog.
    Q_INVOKABLE void onSettingsTap();
    // The order view's debug icon: the PIN when one is set, then the debug panel.
    Q_INVOKABLE void onDebugIconTap();
    // The screen's debug data, in order: terminalId, config (the PIN masked), context,
    // startPayloadData.
    DebugPayload onDebugTap() const;
    // For the debug overlay's tap.
    Q_INVOKABLE QVariant debugPayload() const { return QVariant::fromValue(onDebugTap()); }
    QString debugText() const { return onDebugTap().toFilteredText(QString()); }

signals:
    void changed();
    void showServiceIconsChanged();

private:
    void build();
    void setShowServiceIcons(bool value);

    bool showIdle_ = false;
    bool showPayment_ = false;
    bool showPromoBar_ = false;
    bool hasClient_ = false;
    bool isWideScreen_ = true;
    QColor scaffoldColor_;
    QColor systemBarColor_;
    QColor leftColumnColor_;
    int builds_ = 0;
    QVariantList promotions_;
    QVariantList recommendations_;
    bool showServiceIcons_ = false;
    std::optional<Clock::Timer> serviceIconsTimer_;
    std::optional<QSizeF> windowSize_;

    DesignFollower design_{[this] { build(); }};
    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> contextUpdates_;
    Lifetime lifetime_;
};
