/*
 * Checks that DeploymentSettings::load reads a JSON file into typed fields and adds each problem
 * to the caller's list instead of stopping. It also checks that path() comes from an environment
 * variable, with a default path ending in settings.json.
 */
#include "configs/deployment_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {
// Permissions are set only after the file is closed, so the loader sees exactly the mode passed
// in. Truncate replaces any earlier content when one test writes several files to the same path.
QString write(const QTemporaryDir& dir, const QByteArray& content, QFileDevice::Permissions permissions) {
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    file.close();
    file.setPermissions(permissions);
    return path;
}
const auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}  // namespace

TEST(DeploymentSettings, ReadsKnownKeysIgnoresUnknownAndReportsWrongTypes) {
    QTemporaryDir dir;
    QStringList problems;
    auto settings = DeploymentSettings::load(
        write(
            dir,
            R"({"auth_base_url": "http://127.0.0.1:1", "auth_password": "p", "extra": 1, "log_store_url": 5})",
            kOwnerOnly),
        &problems);
    EXPECT_EQ(settings.authBaseUrl, "http://127.0.0.1:1");
    EXPECT_EQ(settings.authPassword, "p");
    // A key missing from the file keeps its built-in default. The wrong-typed log_store_url stays
    // empty and causes the only reported problem.
    EXPECT_EQ(settings.logStoreUser, "kiosk-zarvin");
    EXPECT_TRUE(settings.logStoreUrl.isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("log_store_url"));
}

TEST(DeploymentSettings, InvalidJsonMissingFileAndLoosePermissions) {
    QTemporaryDir dir;
    QStringList problems;
    auto settings = DeploymentSettings::load(write(dir, "{not json", kOwnerOnly), &problems);
    EXPECT_TRUE(settings.authBaseUrl.isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("not a JSON object"));

    // Each case clears the list first, so the counts cover only that load. A missing file reports
    // nothing, while a group-readable file reports exactly one problem.
    problems.clear();
    DeploymentSettings::load(dir.filePath("absent.json"), &problems);
    EXPECT_TRUE(problems.isEmpty());

    problems.clear();
    DeploymentSettings::load(write(dir, "{}", kOwnerOnly | QFileDevice::ReadGroup), &problems);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("readable by group or others"));
}

TEST(DeploymentSettings, PathFromEnvironment) {
    qputenv("LUMENO_DISPLAY_SETTINGS", "/tmp/x/settings.json");
    EXPECT_EQ(DeploymentSettings::path(), "/tmp/x/settings.json");
    qunsetenv("LUMENO_DISPLAY_SETTINGS");
    EXPECT_TRUE(DeploymentSettings::path().endsWith("/settings.json"));
}
