/*
 * Explicitly instantiates the layer and resolved templates from design_variant_impl.h for the
 * classic variant.
 */
#include "app/libs/zarvin_core/models/design_config_classic.h"

#include "app/libs/zarvin_core/models/design_variant_impl.h"

template class DesignVariantLayer<DesignConfigClassicOptional>;
template class DesignVariantResolved<DesignConfigClassic, DesignConfigClassicOptional>;
