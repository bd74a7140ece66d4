#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>

// An SVG drawn in one colour (source-in), painted in C++ so that it shows without shader effects.
class TintedSvgItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit TintedSvgItem(QQuickItem* parent = nullptr);

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

    // The picture at `size`, its opaque parts in `color`; null when the file cannot be read.
    static QImage render(const QString& file, const QSize& size, const QColor& color);

signals:
    void changed();

private:
    QUrl source_;
    QColor color_;
};
