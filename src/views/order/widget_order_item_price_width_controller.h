#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

// All price cells of an order share one minimum width, the widest one measured: each laid-out cell
// reports its width once; when every expected cell was measured the common width is applied.
class WidgetOrderItemPriceWidthController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order view")
    // Minimum width of a price cell, in logical pixels: maxPriceWidth once completed (when not 0),
    // else 70 scaled by width.
    Q_PROPERTY(qreal minWidth READ minWidth NOTIFY changed)
    Q_PROPERTY(bool completed READ completed NOTIFY changed)
    // Raised at each reset: cells kept from the previous order measure again.
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)

public:
    explicit WidgetOrderItemPriceWidthController(QObject* parent = nullptr) : QObject(parent) {}

    qreal minWidth() const;
    bool completed() const { return completed_; }
    qreal maxPriceWidth() const { return maxPriceWidth_; }
    int expectedCellCount() const { return expectedCellCount_; }
    int generation() const { return generation_; }
    int measuredCellCount() const { return measuredCellCount_; }
    void setExpectedCellCount(int count) { expectedCellCount_ = count; }

    // A price cell was laid out at `width`; ignored once completed.
    Q_INVOKABLE void checkWidth(qreal width);
    void reset();

signals:
    void changed();
    void generationChanged();

private:
    int generation_ = 0;
    qreal maxPriceWidth_ = 0;
    int expectedCellCount_ = 0;
    int measuredCellCount_ = 0;
    bool completed_ = false;
};
