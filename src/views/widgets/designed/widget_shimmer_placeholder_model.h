/*
 * Declares the shimmer placeholder's two colour outputs. It has no inputs, so the colours change
 * only when the base's design or scale refresh reruns `read()`.
 */
#pragma once

#include <QColor>

#include "views/widgets/designed_view_model.h"

// The loading placeholder's colours: the variant's shimmer colour at opacity 0.3 and 0.6.
class WidgetShimmerPlaceholderModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor baseColor READ baseColor NOTIFY changed)
    Q_PROPERTY(QColor highlightColor READ highlightColor NOTIFY changed)

public:
    explicit WidgetShimmerPlaceholderModel(QObject* parent = nullptr);

    QColor baseColor() const { return baseColor_; }
    QColor highlightColor() const { return highlightColor_; }

protected:
    void read() override;

private:
    QColor baseColor_;
    QColor highlightColor_;
};
