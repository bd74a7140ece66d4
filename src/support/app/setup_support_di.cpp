#include "support/app/setup_support_di.h"

#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"

void setupSupportDI(std::vector<std::shared_ptr<LogOutput>> extraLogOutputs) {
    di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
    (void)extraLogOutputs;
}
