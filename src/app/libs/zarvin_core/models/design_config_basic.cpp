/*
 * Explicitly instantiates the layer and resolved templates from design_variant_impl.h for the
 * basic variant.
 */
#include "app/libs/zarvin_core/models/design_config_basic.h"

#include "app/libs/zarvin_core/models/design_variant_impl.h"

template class DesignVariantLayer<DesignConfigBasicOptional>;
template class DesignVariantResolved<DesignConfigBasic, DesignConfigBasicOptional>;
