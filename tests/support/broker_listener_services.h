#pragma once

#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "await.h"
#include "configs/config_product.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

// Registers what the broker listener stands on, with an open store: the logger, Config, storage,
// event bus, app context, pairing, terminals, statistics and the listener itself.
inline void registerBrokerListenerServices() {
    registerLogger(false);
    di.registerSingleton<Config>(std::make_shared<ConfigProduct>(DeploymentSettings{}));
    di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
    awaitTask(di.get<ToolsStorage>()->init());
    di.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
    di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
    di.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(); });
    di.registerLazySingleton<ServiceTerminals>([] { return std::make_shared<ServiceTerminals>(); });
    di.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(); });
    di.registerLazySingleton<ServiceRabbit>([] { return std::make_shared<ServiceRabbit>(); });
}

// Stores a pairing with the point-of-sale terminal "pos-1", as a start payload would.
inline void pairWithPointOfSale() {
    RootPayload root;
    root.secondsLeft = 1;
    root.payload = PayloadData::fromJson(
        Json{{"connection", {{"terminal_id", "pos-1"}, {"component_name", "ovra-plugin"}}},
             {"terminal_info",
              {{"terminal", {{"id", "t"}, {"name", "n"}}},
               {"terminal_group", {{"id", "g"}, {"name", "n"}}},
               {"restaurant", {{"name", "r"}, {"company_name", "c"}, {"address", "a"}}}}}});
    di.get<ServicePayloads>()->setData(root);
}
