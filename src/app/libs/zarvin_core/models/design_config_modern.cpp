/*
 * Instantiates the modern variant's layer and resolved templates from the definitions header.
 */
#include "app/libs/zarvin_core/models/design_config_modern.h"

#include "app/libs/zarvin_core/models/design_variant_impl.h"

template class DesignVariantLayer<DesignConfigModernOptional>;
template class DesignVariantResolved<DesignConfigModern, DesignConfigModernOptional>;
