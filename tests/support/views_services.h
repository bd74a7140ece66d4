#pragma once

#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "design_services.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/logger_setup.h"
#include "support/utils/utils_timer.h"
#include "views/views_setup.h"

// What the widgets look up: the design services, the scale, the screens' timer, the app context,
// a logger whose recent lines the tests read, and the views' set-up (QML module, routes).
inline void registerViewsServices() {
    di.reset();
    registerLogger(false);
    registerDesignServices();
    if (!di.isRegistered<ServiceDisplayScale>())
        di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
    di.registerFactoryParam<UtilsTimer, std::chrono::milliseconds, UtilsTimer::Callback>(
        [](std::chrono::milliseconds period, UtilsTimer::Callback callback) {
            return std::make_shared<UtilsTimer>(period, std::move(callback));
        });
    setupViews();
}

// The logged messages that contain `part`.
inline QStringList loggedLines(const QString& part) {
    QStringList lines;
    for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) {
        if (entry.entry.message.contains(part)) lines << entry.entry.message;
    }
    return lines;
}
