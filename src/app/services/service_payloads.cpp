/*
 * Keeps the pairing payload in memory and mirrors it as JSON text in ToolsStorage under
 * keyPayload: init restores it once at start, and setData replaces it and then writes or removes
 * the stored copy, so both stay in step.
 */
#include "app/services/service_payloads.h"

#include "app/models/map_text.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_storage.h"

Task<void> ServicePayloads::init() {
    const auto stored = di.get<ToolsStorage>()->getStringNullable(keyPayload);
    if (!stored) co_return;
    rootPayload_ = RootPayload::fromJson(Json::parse(stored->toStdString()));
}

void ServicePayloads::setData(std::optional<RootPayload> payload) {
    logI(QStringLiteral("Вызван ") + (payload ? maskedMapText(payload->toJson()) : QStringLiteral("null")));
    rootPayload_ = std::move(payload);
    auto storage = di.get<ToolsStorage>();
    if (rootPayload_) {
        storage->putString(keyPayload, QString::fromStdString(rootPayload_->toJson().dump()));
    } else {
        storage->remove(keyPayload);
    }
}
