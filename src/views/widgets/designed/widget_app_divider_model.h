#pragma once

#include <QColor>

#include "views/widgets/designed_view_model.h"

// The line's colour and thickness: the given ones, else the variant's default colour and the
// design's divider size.
class WidgetAppDividerModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A colour reset (undefined in QML) and a negative thickness stand for "not given".
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY changed)
    Q_PROPERTY(double thickness READ thickness WRITE setThickness NOTIFY changed)
    Q_PROPERTY(bool isStrong READ isStrong WRITE setStrong NOTIFY changed)
    Q_PROPERTY(QColor lineColor READ lineColor NOTIFY changed)
    Q_PROPERTY(double lineThickness READ lineThickness NOTIFY changed)

public:
    explicit WidgetAppDividerModel(QObject* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color) { setInput(color_, color); }
    void resetColor() { setInput(color_, QColor()); }
    double thickness() const { return thickness_; }
    void setThickness(double thickness) { setInput(thickness_, thickness); }
    bool isStrong() const { return isStrong_; }
    void setStrong(bool strong) { setInput(isStrong_, strong); }

    QColor lineColor() const { return lineColor_; }
    double lineThickness() const { return lineThickness_; }

protected:
    void read() override;

private:
    QColor color_;
    double thickness_ = -1;
    bool isStrong_ = false;
    QColor lineColor_;
    double lineThickness_ = 1;
};
