#include "app/di_setup.h"

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "configs/config.h"
#include "support/app/di.h"
#include "support/app/setup_support_di.h"
#include "support/wrappers/wrapper_package_info.h"

Task<void> setupDI() {
    setupSupportDI({});
    // One package-information wrapper for the whole run: the one read by "package_info".
    di.unregister<WrapperPackageInfo>();
    di.registerLazySingleton<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });
    di.registerLazySingleton<ServiceAuth>([] { return std::make_shared<ServiceAuth>(); });
    di.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(); });
    di.registerLazySingleton<ServiceTerminals>([] { return std::make_shared<ServiceTerminals>(); });
    if (!di.isRegistered<ServiceAppContext>()) {
        di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
    }
    di.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(); });
    di.registerLazySingleton<AuthRestClient>(
        [] { return std::make_shared<AuthRestClient>(di.get<Config>()->authBaseUrl()); });
    di.registerLazySingleton<PayloadsRestClient>(
        [] { return std::make_shared<PayloadsRestClient>(di.get<Config>()->payloadsBaseUrl()); });
    di.registerLazySingleton<TerminalsRestClient>([] {
        auto config = di.get<Config>();
        return std::make_shared<TerminalsRestClient>(config->terminalsBaseUrl(), config->componentKey());
    });
    // Replaced by the dialogs' presenter once the views register theirs.
    if (!di.isRegistered<AlertPresenter>()) {
        di.registerLazySingleton<AlertPresenter>([] { return std::make_shared<LoggingAlertPresenter>(); });
    }
    co_return;
}
