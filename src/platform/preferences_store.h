#pragma once

#include <QJsonObject>
#include <QLoggingCategory>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcPreferencesStore)

// The preferences file could not be read (missing rights, an I/O error).
class PreferencesOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The preferences file was read but is not a JSON object of texts and booleans: the caller may delete
// it (`filePath()`) and open again.
class PreferencesFormatError : public PreferencesOpenError {
public:
    using PreferencesOpenError::PreferencesOpenError;
};

// Key-value preferences kept in one flat JSON object of texts and booleans.
//
// Reads come from memory. Every change updates memory and then rewrites the file before returning:
// the file is a few kilobytes, and a value written just before the process ends (or crashes) must
// not be lost, which a write deferred to the event loop could not promise. The write is atomic
// (`QSaveFile`) and the file is private to the user (0600), as it holds the protected token record.
// A failed write is logged and leaves memory changed; the next change writes everything again.
class PreferencesStore {
public:
    // Opens the file at `path` (default: `defaultFilePath()`); a missing file is an empty store.
    // Throws PreferencesFormatError for a file that is not valid, PreferencesOpenError when unreadable.
    static std::shared_ptr<PreferencesStore> open(const QString& path = defaultFilePath());

    // "<AppDataLocation>/preferences.json".
    static QString defaultFilePath();
    const QString& filePath() const { return path_; }

    // None when absent or holding the other type.
    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    bool contains(const QString& key) const { return values_.contains(key); }

    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void remove(const QString& key);

private:
    explicit PreferencesStore(QString path, QJsonObject values)
        : path_(std::move(path)), values_(std::move(values)) {}
    void write();

    QString path_;
    QJsonObject values_;
};
