#pragma once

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

public:
    explicit WidgetDebugFigmaModel(QObject* parent = nullptr);

    QString url() const { return url_; }
    bool isEnabled() const { return isEnabled_; }
    QString urlLabel() const { return QStringLiteral("Ссылка на макет Figma (весь экран с рамкой)"); }
    QString enabledLabel() const { return QStringLiteral("Накладывать макет"); }

    // Starts the fetch of the typed address (not awaited).
    Q_INVOKABLE void setUrl(const QString& text);
    Q_INVOKABLE void setEnabled(bool value);

signals:
    void changed();

private:
    QString url_;
    bool isEnabled_ = false;
};
