#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>

// The design overlay's block of the debug panel (WidgetDebugFigma.qml): the mock-up address,
// fetched anew at every change of the text, and the switch that lays the mock-up over the
// application.
class WidgetDebugFigmaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url NOTIFY changed)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(QString urlLabel READ urlLabel CONSTANT)
    Q_PROPERTY(QString enabledLabel READ enabledLabel CONSTANT)
    // The debug panel is dark in every design: light text, fields on a faint white tint.
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor fieldColor READ fieldColor CONSTANT)
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)
    // The panel's (scaled) text size; 0 keeps the toolkit's.
    Q_PROPERTY(qreal textSize READ textSize WRITE setTextSize NOTIFY fontChanged)
    Q_PROPERTY(QFont font READ font NOTIFY fontChanged)

public:
    explicit WidgetDebugFigmaModel(QObject* parent = nullptr);

    QString url() const { return url_; }
    bool isEnabled() const { return isEnabled_; }
    QString urlLabel() const { return QStringLiteral("Ссылка на макет Figma (весь экран с рамкой)"); }
    QString enabledLabel() const { return QStringLiteral("Накладывать макет"); }
    QColor textColor() const { return QColor(0xFF, 0xFF, 0xFF); }
    QColor fieldColor() const { return QColor(0xFF, 0xFF, 0xFF, 0x14); }
    qreal spacing() const { return 8; }
    qreal textSize() const { return textSize_; }
    void setTextSize(qreal size);
    QFont font() const;

    // Starts the fetch of the typed address (not awaited).
    Q_INVOKABLE void setUrl(const QString& text);
    Q_INVOKABLE void setEnabled(bool value);

signals:
    void changed();
    void fontChanged();

private:
    QString url_;
    bool isEnabled_ = false;
    qreal textSize_ = 0;
};
