/*
 * Looks up ServiceZarvinDesign on each call and upper-cases the text only while its design's
 * isDefaultUpperCase holds.
 */
#include "app/libs/extensions/upper_case_extension.h"

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

namespace UpperCaseExtension {
QString toUpperCaseIfDefault(const QString& text) {
    return di.get<ServiceZarvinDesign>()->designConfig().isDefaultUpperCase() ? text.toUpper() : text;
}
}  // namespace UpperCaseExtension
