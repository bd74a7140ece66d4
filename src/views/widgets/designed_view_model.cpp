/*
 * Outputs are recomputed before `changed`, so listeners read the new values.
 */
#include "views/widgets/designed_view_model.h"

void DesignedViewModel::refresh() {
    read();
    emit changed();
}
