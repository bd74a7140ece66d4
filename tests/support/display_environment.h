#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/libs/json_models/json_serializable_model.h"

// The environment of a display process of its own: home and XDG folders inside `home`.
inline QProcessEnvironment displayEnvironment(const QTemporaryDir& home) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    return env;
}

// A file only its owner may read, its folder made when missing.
inline bool writePrivateFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(content);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The data of a pairing payload for the point-of-sale terminal "pos-1", as the command line carries it.
inline Json pairingPayloadOfPos1() {
    return Json{{"connection", {{"terminal_id", "pos-1"}, {"component_name", "ovra-plugin"}}},
                {"terminal_info",
                 {{"terminal", {{"id", "t-1"}, {"name", "Касса 1"}}},
                  {"terminal_group", {{"id", "g-1"}, {"name", "Зал"}}},
                  {"restaurant", {{"name", "Ромашка"}, {"company_name", "ООО"}, {"address", "ул. 1"}}}}}};
}
