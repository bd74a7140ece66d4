/*
 * Wraps the preferences store opened by init and writes one log line per read, write or removal,
 * with the mask in place of the value for keys listed in secretKeys. store() is the single gate:
 * it throws std::logic_error until init has opened a handle, and every operation goes through it.
 * Writes fetch the store before logging, so a call made too early leaves no log line.
 */
#include "support/tools/tools_storage.h"

#include <stdexcept>

#include "platform/preferences_store.h"
#include "support/libs/logger/logger.h"
#include "support/utils/secret_mask.h"

namespace {

const QString kTag = QStringLiteral("ToolsStorage");

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

ToolsStorage::ToolsStorage() = default;
ToolsStorage::~ToolsStorage() = default;

Task<void> ToolsStorage::init() {
    // A repeated init keeps the handle already held instead of opening another.
    if (!store_) store_ = PreferencesStore::open();
    co_return;
}

PreferencesStore& ToolsStorage::store() const {
    if (!store_) throw std::logic_error("ToolsStorage used before init");
    return *store_;
}

QString ToolsStorage::shown(const QString& key, const QString& value) {
    // Only an exact match counts: "ServiceAuth.keyStorageAuthData" logs the mask, any other key
    // its own value.
    return secretKeys.contains(key) ? SecretMask::kMask : value;
}

std::optional<QString> ToolsStorage::getStringNullable(const QString& key) {
    const std::optional<QString> value = store().getString(key);
    TaggedLogger::info(kTag, QStringLiteral("getString[") + key + QStringLiteral("][") +
                                 (value ? shown(key, *value) : QStringLiteral("null")) + QLatin1Char(']'));
    return value;
}

QString ToolsStorage::getString(const QString& key) {
    // An absent key and a stored empty string both come back as an empty string; getStringNullable
    // tells them apart.
    return getStringNullable(key).value_or(QString());
}

void ToolsStorage::putString(const QString& key, const QString& value) {
    PreferencesStore& target = store();
    TaggedLogger::info(kTag, QStringLiteral("putString[") + key + QStringLiteral("][") + shown(key, value) +
                                 QLatin1Char(']'));
    target.setString(key, value);
}

bool ToolsStorage::getBool(const QString& key, bool withLogs) {
    // An absent key reads as false; withLogs set to false skips the line entirely.
    const bool value = store().getBool(key).value_or(false);
    if (withLogs) {
        TaggedLogger::info(kTag, QStringLiteral("getString[") + key + QStringLiteral("][") +
                                     shown(key, boolText(value)) + QLatin1Char(']'));
    }
    return value;
}

void ToolsStorage::putBool(const QString& key, bool value) {
    PreferencesStore& target = store();
    TaggedLogger::info(kTag, QStringLiteral("putString[") + key + QStringLiteral("][") +
                                 shown(key, boolText(value)) + QLatin1Char(']'));
    target.setBool(key, value);
}

void ToolsStorage::remove(const QString& key) {
    store().remove(key);
    // The line is written only after the store call has returned.
    TaggedLogger::info(kTag, QStringLiteral("remove[") + key + QLatin1Char(']'));
}
