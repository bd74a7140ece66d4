/*
 * Recovers from an unreadable preferences file at start: only a PreferencesFormatError from the
 * first AppSupport::init is logged and leads to deleting the file and one retry; every step is
 * written to the boot log.
 */
#include "app/tools/tools_storage_recovery.h"

#include <QFile>

#include "app/tools/boot_logger.h"
#include "platform/preferences_store.h"
#include "support/app/app_support.h"
#include "support/utils/stack_trace.h"

void deleteCorruptPreferencesFile() {
    auto& boot = BootLogger::instance();
    const QString path = PreferencesStore::defaultFilePath();
    if (!QFile::exists(path)) {
        boot.log(QStringLiteral("No prefs file to delete at: ") + path);
        return;
    }
    boot.log(QStringLiteral("Deleting corrupt prefs file: ") + path);
    QFile::remove(path);
}

Task<void> initAppSupportWithPrefsRecovery() {
    auto& boot = BootLogger::instance();
    try {
        co_await AppSupport::init();
        co_return;
    } catch (const PreferencesFormatError& error) {
        boot.log(QStringLiteral("Corrupt prefs detected: ") + QString::fromUtf8(error.what()));
        boot.log(QStringLiteral("Corrupt prefs stack:\n") + stackTraceText());
    }
    // Deletion and retry follow the catch block, because a coroutine cannot co_await inside a
    // handler.
    deleteCorruptPreferencesFile();
    boot.log(QStringLiteral("Retrying AppSupport.init after prefs delete"));
    // A failure here is not caught and reaches the caller.
    co_await AppSupport::init();
    boot.log(QStringLiteral("AppSupport.init recovered after corrupt prefs"));
}
