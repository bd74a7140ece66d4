#include "app/di_setup.h"

#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "app/tools/tools_mapper_decimal.h"

#include "support/app/di.h"
#include "support/app/setup_support_di.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {
template <class T>
void lazy() {
    di.registerLazySingleton<T>([] { return std::make_shared<T>(); });
}
}  // namespace

Task<void> setupDI() {
    setupSupportDI({});
    // One package-information wrapper for the whole run: the one read by "package_info".
    di.unregister<WrapperPackageInfo>();
    di.registerLazySingleton<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });
    lazy<ServiceAppContext>();
    lazy<ServiceDisplayScale>();
    lazy<ToolsMapperDecimal>();
    co_return;
}
