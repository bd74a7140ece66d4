#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "support/utils/async.h"

class PreferencesStore;

// Key-value storage facade over the preferences store. Every operation but `init` needs the store
// opened by `init` and throws std::logic_error before that. Each operation writes one
// "ToolsStorage ..." log line; the values of secret keys are masked there.
class ToolsStorage {
public:
    // Keys whose values never reach a log line.
    static inline const QStringList secretKeys{QStringLiteral("ServiceAuth.keyStorageAuthData"),
                                               QStringLiteral("ServiceZarvinAdapter.keyDebugSecret")};

    ToolsStorage();
    ~ToolsStorage();

    // Opens the store when none is held. An open failure reaches the caller and leaves no handle, so
    // a later call tries again.
    Task<void> init();
    bool isOpen() const { return store_ != nullptr; }

    std::optional<QString> getStringNullable(const QString& key);
    QString getString(const QString& key);  // "" when absent
    void putString(const QString& key, const QString& value);
    bool getBool(const QString& key, bool withLogs = true);  // false when absent
    void putBool(const QString& key, bool value);
    void remove(const QString& key);

private:
    PreferencesStore& store() const;
    static QString shown(const QString& key, const QString& value);

    std::shared_ptr<PreferencesStore> store_;
};
