/*
 * Scales sizes written for the reference screen to the display by asking the container's
 * ServiceDisplayScale on each call. allDynamic uses the width factor for left and right and the
 * height factor for top and bottom.
 */
#include "app/libs/extensions/num_extensions.h"

#include "app/services/service_display_scale.h"
#include "support/app/di.h"

namespace NumExtensions {
double w(double value) {
    return di.get<ServiceDisplayScale>()->scaleW(value);
}

double h(double value) {
    return di.get<ServiceDisplayScale>()->scaleH(value);
}

double f(double value) {
    return di.get<ServiceDisplayScale>()->scaleF(value);
}
}  // namespace NumExtensions

QMarginsF allDynamic(double value) {
    const double horizontal = NumExtensions::w(value);
    const double vertical = NumExtensions::h(value);
    return QMarginsF(horizontal, vertical, horizontal, vertical);
}
