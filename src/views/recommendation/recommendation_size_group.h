#pragma once

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>

// The names of one pager's recommendation cards shrink together: every card reports the size its
// own name needs, and all are drawn at the smallest.
class RecommendationSizeGroup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY fontSizeChanged)

public:
    using QObject::QObject;

    // 0 while no card has reported.
    qreal fontSize() const { return fontSize_; }
    void report(const QObject* member, qreal size);
    void leave(const QObject* member);

signals:
    void fontSizeChanged();

private:
    void update();

    QHash<const QObject*, qreal> needs_;
    qreal fontSize_ = 0;
};
