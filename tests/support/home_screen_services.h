#pragma once

#include "app/services/service_dish_images.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "platform/image_cache.h"
#include "support/app/di.h"

// What the home screen looks up besides the widgets' services: images cached in `cacheFolder`,
// the pairing, and the terminals service with `pin` as the fallback settings PIN.
inline void registerHomeScreenServices(const QString& cacheFolder, const QString& pin) {
    di.registerLazySingleton<ImageCacheManager>(
        [cacheFolder] { return std::make_shared<ImageCacheManager>(cacheFolder); });
    di.registerLazySingleton<ServiceDishImages>([] { return std::make_shared<ServiceDishImages>(); });
    di.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(); });
    DeploymentSettings settings;
    settings.fallbackSettingsPin = pin;
    di.registerSingleton<Config>(std::make_shared<ConfigProduct>(settings));
    di.registerLazySingleton<ServiceTerminals>([] { return std::make_shared<ServiceTerminals>(); });
}
