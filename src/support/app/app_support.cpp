/*
 * Awaits the init of the ToolsStorage instance that di hands out.
 */
#include "support/app/app_support.h"

#include "support/app/di.h"
#include "support/tools/tools_storage.h"

Task<void> AppSupport::init() {
    const std::shared_ptr<ToolsStorage> storage = di.get<ToolsStorage>();
    co_await storage->init();
}
