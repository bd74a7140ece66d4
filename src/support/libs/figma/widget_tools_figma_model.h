#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

#include "support/utils/clock.h"

class EventBusSubscriberBase;

// The design overlay around the application (WidgetToolsFigma.qml): while it is switched on the
// application is laid out in a phone-wide column with the mock-up picture over it, and a panel
// below moves the picture and sets its transparency. Re-reads the tool at every EventFigmaUpdate.
class WidgetToolsFigmaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(qreal pictureHeight READ pictureHeight NOTIFY changed)
    Q_PROPERTY(bool showsError READ showsError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(qreal controlsOpacity READ controlsOpacity NOTIFY changed)
    Q_PROPERTY(qreal topOffset READ topOffset NOTIFY changed)
    Q_PROPERTY(qreal alpha READ alpha NOTIFY changed)
    Q_PROPERTY(QString alphaText READ alphaText NOTIFY changed)
    Q_PROPERTY(bool isPanelShown READ isPanelShown NOTIFY changed)
    Q_PROPERTY(qreal panelHeight READ panelHeight NOTIFY changed)
    Q_PROPERTY(qreal columnWidth READ columnWidth CONSTANT)
    Q_PROPERTY(qreal pictureWidth READ pictureWidth CONSTANT)
    Q_PROPERTY(qreal pictureBottomSpace READ pictureBottomSpace NOTIFY changed)
    Q_PROPERTY(qreal panelPadding READ panelPadding CONSTANT)
    Q_PROPERTY(qreal topOffsetMin READ topOffsetMin CONSTANT)
    Q_PROPERTY(qreal topOffsetMax READ topOffsetMax CONSTANT)
    Q_PROPERTY(QString topOffsetLabel READ topOffsetLabel CONSTANT)
    Q_PROPERTY(QString alphaLabel READ alphaLabel CONSTANT)
    // The window whose first frame ends the panel's layout (firstFrame).
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    static constexpr qreal kTopOffsetMin = -2000;
    static constexpr qreal kTopOffsetMax = 4000;
    static constexpr std::chrono::milliseconds kPressDelay{500};
    static constexpr std::chrono::milliseconds kRepeatPeriod{15};
    static constexpr qreal kRepeatStep = 0.2;
    static constexpr qreal kTapStep = 0.1;

    explicit WidgetToolsFigmaModel(QObject* parent = nullptr);
    ~WidgetToolsFigmaModel() override;

    bool isEnabled() const { return isEnabled_; }
    bool isLoading() const { return isLoading_; }
    bool hasPicture() const { return !picture_.isNull(); }
    QImage picture() const { return picture_; }
    qreal pictureHeight() const;
    bool showsError() const { return !isLoading_ && !hasBytes_; }
    QString errorText() const { return errorText_; }
    qreal controlsOpacity() const { return !isLoading_ && hasBytes_ ? 1.0 : 0.0; }
    qreal topOffset() const { return topOffset_; }
    qreal alpha() const { return alpha_; }
    QString alphaText() const { return QString::number(alpha_, 'f', 2); }
    bool isPanelShown() const { return isPanelShown_; }
    qreal panelHeight() const { return panelHeight_; }
    qreal columnWidth() const { return 390; }
    qreal pictureWidth() const { return 430; }
    qreal pictureBottomSpace() const { return 100 + (isPanelShown_ ? 0 : panelHeight_); }
    qreal panelPadding() const { return 8; }
    qreal topOffsetMin() const { return kTopOffsetMin; }
    qreal topOffsetMax() const { return kTopOffsetMax; }
    QString topOffsetLabel() const { return QStringLiteral("top offset"); }
    QString alphaLabel() const { return QStringLiteral("alpha"); }
    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);

    // Plus or minus pressed: after a hold of kPressDelay the offset moves by kRepeatStep every
    // kRepeatPeriod until release.
    Q_INVOKABLE void startPressTimer(bool isIncrement);
    // Released or cancelled: a press that never started repeating steps once by kTapStep.
    Q_INVOKABLE void stopPressTimer();
    Q_INVOKABLE void setTopOffset(qreal value);
    Q_INVOKABLE void setAlpha(qreal value);
    Q_INVOKABLE void setPanelShown(bool shown);
    // The panel's laid-out height after the first frame; only the first report counts.
    Q_INVOKABLE void measurePanel(qreal height);

signals:
    void changed();
    void windowChanged();
    // The window's first frame since the window was set: the panel is laid out, measurePanel is due.
    void firstFrame();

private:
    void build();

    bool isEnabled_ = false;
    bool isLoading_ = false;
    bool hasBytes_ = false;
    QImage picture_;
    QString errorText_;
    qreal topOffset_ = 0;
    qreal alpha_ = 0.7;
    bool isPanelShown_ = true;
    qreal panelHeight_ = 0;
    bool isPanelMeasured_ = false;
    Clock::Timer pressTimer_;
    Clock::Timer repeatTimer_;
    bool isPressed_ = false;
    bool hasRepeated_ = false;
    bool isIncrement_ = false;
    std::shared_ptr<EventBusSubscriberBase> subscriber_;
    QPointer<QQuickWindow> window_;
};
