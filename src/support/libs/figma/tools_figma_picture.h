#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// Draws a picture held in memory, stretched to the item (the design overlay's mock-up).
class ToolsFigmaPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ToolsFigmaPicture(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage image_;
};
