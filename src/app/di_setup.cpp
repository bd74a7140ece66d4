#include "app/di_setup.h"

#include "support/app/di.h"
#include "support/app/setup_support_di.h"
#include "support/wrappers/wrapper_package_info.h"

Task<void> setupDI() {
    setupSupportDI({});
    // One package-information wrapper for the whole run: the one read by "package_info".
    di.unregister<WrapperPackageInfo>();
    di.registerLazySingleton<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });
    co_return;
}
