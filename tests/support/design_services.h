#pragma once

#include <QFile>

#include "app/libs/zarvin_core/services/service_zarvin_base_url.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "await.h"
#include "platform/preferences_store.h"
#include "support/app/app_support.h"
#include "support/app/di.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

namespace design_services_detail {
template <class T>
void lazy() {
    di.registerLazySingleton<T>([] { return std::make_shared<T>(); });
}
}  // namespace design_services_detail

// What a design rebuild looks up: the build configuration, the localization, the debug flags in
// fresh, open preferences, and the event bus.
inline void registerDesignServices() {
    using design_services_detail::lazy;
    QFile::remove(PreferencesStore::defaultFilePath());
    lazy<ToolsStorage>();
    awaitTask(AppSupport::init());
    lazy<ToolsEventBus>();
    lazy<ServiceZarvinBuildConfig>();
    lazy<ServiceZarvinDesign>();
    lazy<ServiceZarvinDebug>();
    lazy<ServiceZarvinBaseUrl>();
}
