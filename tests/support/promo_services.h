#pragma once

#include <QTemporaryDir>

#include "app/services/service_app_context.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "design_services.h"
#include "platform/image_cache.h"
#include "support/libs/logger/logger_setup.h"

// What the promotion pager and its cards look up: the design services, the display scale, the image
// caches in a private folder, the app context and the logger.
inline void registerPromoServices(const QString& cacheFolder) {
    registerLogger(false);
    registerDesignServices();
    di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    di.registerLazySingleton<ImageCacheManager>(
        [cacheFolder] { return std::make_shared<ImageCacheManager>(cacheFolder); });
    di.registerLazySingleton<ServiceDishImages>([] { return std::make_shared<ServiceDishImages>(); });
    di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
}
