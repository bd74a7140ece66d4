/*
 * Loads a flat JSON object of texts and booleans into memory when opened, answers reads from that
 * copy and rewrites the whole file after every change. open checks the file before any store
 * exists, so a store only ever holds those two types. The setters and remove all end in write,
 * which creates the folder, writes through QSaveFile with owner-only rights and logs a failure
 * instead of throwing.
 */
#include "platform/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPreferencesStore, "lumeno.platform.preferences")

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

QString PreferencesStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.json");
}

std::shared_ptr<PreferencesStore> PreferencesStore::open(const QString& path) {
    QFile file(path);
    // A missing file is not an error: the store starts empty and its first change creates the
    // file.
    if (!file.exists()) return std::shared_ptr<PreferencesStore>(new PreferencesStore(path, {}));
    if (!file.open(QIODevice::ReadOnly)) {
        throw PreferencesOpenError("cannot read preferences file " + path.toStdString() + ": " +
                                   file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    // readAll does not throw, so an I/O error part way through is caught here, before a partial
    // buffer reaches the parser.
    if (file.error() != QFileDevice::NoError) {
        throw PreferencesOpenError("cannot read preferences file " + path.toStdString() + ": " +
                                   file.errorString().toStdString());
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Format errors derive from PreferencesOpenError, so a caller catching only the base type
    // still sees them; "[1,2]" parses and fails at the object check below.
    if (parseError.error != QJsonParseError::NoError) {
        throw PreferencesFormatError("preferences file " + path.toStdString() +
                                     " is not JSON: " + parseError.errorString().toStdString());
    }
    if (!document.isObject()) {
        throw PreferencesFormatError("preferences file " + path.toStdString() + " is not a JSON object");
    }
    const QJsonObject values = document.object();
    // One number or null, e.g. {"a":1}, rejects the whole file instead of dropping that key.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it.value().isString() && !it.value().isBool()) {
            throw PreferencesFormatError("preferences file " + path.toStdString() + ": value of " +
                                         it.key().toStdString() + " is neither text nor boolean");
        }
    }
    return std::shared_ptr<PreferencesStore>(new PreferencesStore(path, values));
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    // An absent key gives an undefined value, which fails isString, so absence and a boolean under
    // the key both give none.
    const QJsonValue value = values_.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
    const QJsonValue value = values_.value(key);
    if (!value.isBool()) return std::nullopt;
    return value.toBool();
}

void PreferencesStore::setString(const QString& key, const QString& value) {
    values_.insert(key, value);
    write();
}

void PreferencesStore::setBool(const QString& key, bool value) {
    values_.insert(key, value);
    write();
}

void PreferencesStore::remove(const QString& key) {
    // Removing an absent key skips the write, unlike the setters, which write even an unchanged
    // value.
    if (!values_.contains(key)) return;
    values_.remove(key);
    write();
}

void PreferencesStore::write() {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcPreferencesStore) << "cannot create folder" << folder;
        return;
    }
    // QSaveFile writes a temporary file and renames it over path_ at commit, so an interrupted
    // write leaves the previous file whole.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPreferencesStore) << "cannot write" << path_ << file.errorString();
        return;
    }
    // Before anything is written: the temporary file becomes the preferences file at commit.
    file.setPermissions(kOwnerOnly);
    file.write(QJsonDocument(values_).toJson(QJsonDocument::Compact));
    // commit also fails when an earlier write failed, so this one check covers file.write.
    if (!file.commit()) qCWarning(lcPreferencesStore) << "cannot write" << path_ << file.errorString();
}
