#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

// The environment of a display process of its own: home and XDG folders inside `home`.
inline QProcessEnvironment displayEnvironment(const QTemporaryDir& home) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    return env;
}
