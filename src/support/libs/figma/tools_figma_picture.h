/*
 * Declares a QML painted item that draws the mock-up picture of the WidgetToolsFigmaModel set as
 * its overlay.
 */
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include "support/libs/figma/widget_tools_figma_model.h"

// Draws the design overlay's mock-up picture, stretched to the item.
class ToolsFigmaPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WidgetToolsFigmaModel* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)

public:
    explicit ToolsFigmaPicture(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}

    WidgetToolsFigmaModel* overlay() const { return overlay_; }
    void setOverlay(WidgetToolsFigmaModel* overlay);
    void paint(QPainter* painter) override;

signals:
    void overlayChanged();

private:
    // The QPointer becomes null when the model is destroyed, and paint then draws nothing.
    QPointer<WidgetToolsFigmaModel> overlay_;
};
