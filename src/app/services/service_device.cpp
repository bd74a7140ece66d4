/*
 * Provides the device name: the stored value if there is one, otherwise the result of one shared
 * fetch, which is then kept in memory.
 */
#include "app/services/service_device.h"

#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_storage.h"

Task<void> ServiceDevice::init() {
    name_ = di.get<ToolsStorage>()->getStringNullable(keyDeviceName);
    logI(QStringLiteral("Вызван ") + name_.value_or(QStringLiteral("null")));
    co_return;
}

Task<QString> ServiceDevice::getDeviceName() {
    if (name_) co_return *name_;
    if (!fetch_) {
        // The platform offers no device name here: the fetch yields "".
        Completer<QString> done;
        // The future is kept, so callers arriving before name_ is set reuse it instead of fetching
        // again.
        fetch_ = done.future();
        done.complete(QString());
    }
    const QString name = co_await *fetch_;
    // Kept in memory only and not written back to storage.
    name_ = name;
    co_return name;
}
