#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>

#include "support/debug/debug_payload.h"

// The debug-data page: the owner's title, the search text (kept lower-cased) and the share of the
// matching part as "debug.txt".
class ScreenDebugDataModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant payload READ payload WRITE setPayload NOTIFY payloadChanged)
    Q_PROPERTY(QString title READ title NOTIFY payloadChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString backIcon READ backIcon CONSTANT)
    Q_PROPERTY(QString shareIcon READ shareIcon CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QColor pageColor READ pageColor CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor fieldColor READ fieldColor CONSTANT)
    Q_PROPERTY(QColor hintColor READ hintColor CONSTANT)

public:
    static inline const QString fileName = QStringLiteral("debug.txt");

    explicit ScreenDebugDataModel(QObject* parent = nullptr) : QObject(parent) {}

    QVariant payload() const { return QVariant::fromValue(payload_); }
    void setPayload(const QVariant& payload);
    QString title() const { return payload_.owner(); }
    QString searchText() const { return searchText_; }
    static QString backIcon();
    static QString shareIcon();
    static QString searchHint() { return QStringLiteral("Поиск"); }
    // A black page with white text, whatever the design variant.
    static QColor pageColor() { return Qt::black; }
    static QColor textColor() { return Qt::white; }
    static QColor fieldColor() { return {255, 255, 255, 31}; }
    static QColor hintColor() { return {255, 255, 255, 120}; }

    Q_INVOKABLE void onSearchChanged(const QString& text);
    // Writes the matching part to "debug.txt" in the documents folder and hands it to the share
    // sheet. A failed write goes to the handler of uncaught errors.
    Q_INVOKABLE void onShareTap();
    // The file written by the share; throws when it cannot be written.
    QString writeShareFile() const;

    void classBegin() override;
    void componentComplete() override {}

signals:
    void payloadChanged();
    void searchTextChanged();

private:
    DebugPayload payload_;
    QString searchText_;
};
