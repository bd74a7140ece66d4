/*
 * Registers the application services in the locator as lazy singletons, so each one is built at
 * its first di.get and then shared. ConnectionMarks, BrokerListener and ReconnectRequester resolve
 * to the same instance as their concrete services, so both names share one object's state. The
 * REST clients read their base URLs from Config when they are first requested, so Config must be
 * registered by then. The coroutine never suspends and completes at its first resume.
 */
#include "app/di_setup.h"

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/libs/zarvin_core/services/service_zarvin_base_url.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/services/alert_presenter.h"
#include "app/services/broker_listener.h"
#include "app/services/reconnect_requester.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/translate.h"
#include "configs/config.h"
#include "platform/image_cache.h"
#include "support/app/di.h"
#include "support/app/setup_support_di.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {
// Covers every service that is built by its default constructor.
template <class T>
void lazy() {
    di.registerLazySingleton<T>([] { return std::make_shared<T>(); });
}
}  // namespace

Task<void> setupDI() {
    // First of all, so that the log store receives events from the first log line on.
    lazy<ServiceLogSender>();
    // The log sender is registered before the support set-up, which receives its output, so log
    // lines written during that set-up already reach the store.
    setupSupportDI({std::make_shared<LogSenderOutput>()});
    // One package-information wrapper for the whole run: the one read by "package_info".
    di.unregister<WrapperPackageInfo>();
    di.registerLazySingleton<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });
    lazy<Translate>();
    lazy<ServiceZarvinBuildConfig>();
    lazy<ServiceZarvinDesign>();
    lazy<ServiceZarvinDebug>();
    lazy<ServiceZarvinBaseUrl>();
    lazy<ImageCacheManager>();
    lazy<ServiceAssets>();
    lazy<ServiceDishImages>();
    lazy<ServiceAuth>();
    lazy<ServicePayloads>();
    lazy<ServiceTerminals>();
    lazy<ServiceAppContext>();
    lazy<ServiceConnectionHealth>();
    // Hands back the health service itself rather than a new object.
    di.registerLazySingleton<ConnectionMarks>([] { return di.get<ServiceConnectionHealth>(); });
    lazy<ServiceDevice>();
    lazy<ServiceRabbit>();
    di.registerLazySingleton<BrokerListener>([] { return di.get<ServiceRabbit>(); });
    lazy<ServiceReconnectManager>();
    di.registerLazySingleton<ReconnectRequester>([] { return di.get<ServiceReconnectManager>(); });
    di.registerLazySingleton<AuthRestClient>(
        [] { return std::make_shared<AuthRestClient>(di.get<Config>()->authBaseUrl()); });
    di.registerLazySingleton<PayloadsRestClient>(
        [] { return std::make_shared<PayloadsRestClient>(di.get<Config>()->payloadsBaseUrl()); });
    di.registerLazySingleton<TerminalsRestClient>([] {
        auto config = di.get<Config>();
        return std::make_shared<TerminalsRestClient>(config->terminalsBaseUrl(), config->componentKey());
    });
    lazy<ServiceDisplayScale>();
    lazy<ToolsMapperDecimal>();
    // The views' presenter when they installed one, else alerts are written to the log.
    di.registerLazySingleton<AlertPresenter>(alertPresenterFactory());
    // No await precedes this line, so the coroutine completes inside its first resume.
    co_return;
}
