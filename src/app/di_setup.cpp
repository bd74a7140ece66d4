#include "app/di_setup.h"

#include "support/app/di.h"
#include "support/app/setup_support_di.h"

Task<void> setupDI() {
    setupSupportDI({});
    co_return;
}
