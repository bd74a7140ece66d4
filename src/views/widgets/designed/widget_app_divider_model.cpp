/*
 * Works out a divider's line thickness and colour on each read. A given thickness or colour wins,
 * and otherwise the design's divider size and the variant's colour are used.
 */
#include "views/widgets/designed/widget_app_divider_model.h"

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

WidgetAppDividerModel::WidgetAppDividerModel(QObject* parent) : DesignedViewModel(parent) {
    read();
}

void WidgetAppDividerModel::read() {
    // A negative thickness means none was given; 0 is a valid given thickness.
    lineThickness_ = thickness_ >= 0 ? thickness_ : dividerSize();
    const bool strong = isStrong_;
    // An invalid colour means none was given. In the modern variant a strong divider takes
    // colorBasic202020, otherwise colorBasicD0D0D0.
    lineColor_ = color_.isValid()
                     ? color_
                     : configSwitch([](const DesignConfigBasic& v) { return v.colorBasicD8D8D8(); },
                                    [](const DesignConfigClassic& v) { return v.colorSecondary625225(); },
                                    [strong](const DesignConfigModern& v) {
                                        return strong ? v.colorBasic202020() : v.colorBasicD0D0D0();
                                    });
}
