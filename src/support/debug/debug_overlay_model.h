#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>

// What DebugOverlay shows: the icon while enabled and not pushed away by a drag, and the tap that
// opens the debug-data page of a payload.
class DebugOverlayModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor WRITE setIconColor NOTIFY changed)
    Q_PROPERTY(bool isHidden READ isHidden NOTIFY changed)
    Q_PROPERTY(bool iconVisible READ iconVisible NOTIFY changed)
    Q_PROPERTY(QString iconSource READ iconSource NOTIFY changed)

public:
    static inline const QString screenDebugData = QStringLiteral("qrc:/Lumeno/Support/ScreenDebugData.qml");

    explicit DebugOverlayModel(QObject* parent = nullptr) : QObject(parent) {}

    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool value);
    QColor iconColor() const { return iconColor_; }
    void setIconColor(const QColor& color);
    bool isHidden() const { return isHidden_; }
    bool iconVisible() const { return isEnabled_ && !isHidden_; }
    QString iconSource() const;

    // The start of a drag on the icon: gone until the overlay is made anew.
    Q_INVOKABLE void hide();
    // What the tap callback returned: a DebugPayload opens its page on the navigator of `context`;
    // anything else does nothing. True when a page was pushed.
    Q_INVOKABLE bool openPayload(QObject* context, const QVariant& payload);

    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();

private:
    bool isEnabled_ = false;
    bool isHidden_ = false;
    QColor iconColor_ = Qt::white;
};
