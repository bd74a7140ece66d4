/*
 * Starts the tests: the home and XDG folders point into a fresh temporary directory, Qt defaults
 * to the offscreen platform, and every gtest runs inside a QGuiApplication.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "support/app/app_identity.h"
#include "support/app/di.h"

// Every test process gets its own home and runtime folders, so parallel tests never share files.
int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/lumeno-test-XXXXXX"));
    const QByteArray path = home.path().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    qputenv("XDG_RUNTIME_DIR", path + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    // Owner-only access, as the XDG base directory rules require of a runtime folder.
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    applyAppIdentity();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Services are released while the application object and the temporary home still exist.
    di.reset();
    return result;
}
