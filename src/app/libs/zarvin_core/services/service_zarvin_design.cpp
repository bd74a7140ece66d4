#include "app/libs/zarvin_core/services/service_zarvin_design.h"

void ServiceZarvinDesign::onBuildConfigUpdate() {}
