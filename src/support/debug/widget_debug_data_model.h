#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QVariant>
#include <set>

#include "support/debug/debug_payload.h"

// Decides what WidgetDebugData draws: the items with their search marks and the open lists. The
// rows are plain maps: an item {name, showName, nameHtml, nameColor, boxColor, values}; a value
// {kind "simple" or "list", html, and for a list id, open, titleBackground, children}.
class WidgetDebugDataModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant payload READ payload WRITE setPayload NOTIFY payloadChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QColor valueColor READ valueColor CONSTANT)
    Q_PROPERTY(QColor listColor READ listColor CONSTANT)
    Q_PROPERTY(QColor borderColor READ borderColor CONSTANT)

public:
    explicit WidgetDebugDataModel(QObject* parent = nullptr) : QObject(parent) {}

    QVariant payload() const { return QVariant::fromValue(payload_); }
    void setPayload(const QVariant& payload);
    QString search() const { return search_; }
    void setSearch(const QString& search);
    QVariantList items() const { return items_; }

    static QColor textColor() { return Qt::white; }
    static QColor markColor() { return {244, 67, 54}; }
    static QColor withAlpha(QColor color, double opacity) {
        color.setAlphaF(static_cast<float>(opacity));
        return color;
    }
    static QColor valueColor() { return withAlpha(Qt::white, 0.54); }
    static QColor listColor() { return withAlpha(QColor(255, 235, 59), 0.8); }
    static QColor borderColor() { return withAlpha(Qt::white, 0.12); }

    // A tap on a list's title opens or closes it.
    Q_INVOKABLE void toggle(int listId);
    bool isOpen(const DebugValueList* list) const { return expandedLists_.count(list) > 0; }

    // Escaped text with each occurrence of the search (ignoring case) on the mark colour.
    static QString markedHtml(const QString& text, const QString& search);

signals:
    void payloadChanged();
    void searchChanged();
    void itemsChanged();

private:
    void rebuild();
    QVariantMap valueRow(const DebugValuePtr& value);

    DebugPayload payload_;
    QString search_;
    QVariantList items_;
    // The lists opened by a tap; their ids are their places in `lists_`.
    std::set<const DebugValue*> expandedLists_;
    std::vector<const DebugValueList*> lists_;
};
