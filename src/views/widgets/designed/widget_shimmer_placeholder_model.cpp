/*
 * Derives the placeholder's two colours from one variant colour; they differ only in alpha.
 */
#include "views/widgets/designed/widget_shimmer_placeholder_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

WidgetShimmerPlaceholderModel::WidgetShimmerPlaceholderModel(QObject* parent) : DesignedViewModel(parent) {
    read();
}

void WidgetShimmerPlaceholderModel::read() {
    const QColor colour = configSwitch([](const DesignConfigBasic& v) { return v.colorBasicD8D8D8(); },
                                       [](const DesignConfigClassic& v) { return v.colorBasicD8D8D8(); },
                                       [](const DesignConfigModern& v) { return v.colorBasicD0D0D0(); });
    baseColor_ = colour;
    // Alpha 77 of 255 is about 0.3 opacity, and 153 below is 0.6.
    baseColor_.setAlpha(77);
    highlightColor_ = colour;
    highlightColor_.setAlpha(153);
}
