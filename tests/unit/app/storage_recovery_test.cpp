/*
 * Checks start-up with preferences recovery for four states of the preferences file: cut-off JSON,
 * valid JSON, no file, and a folder where the file should be. Each test sets up that state, awaits
 * initAppSupportWithPrefsRecovery, then checks the ToolsStorage taken from the locator and the
 * lines the boot logger wrote. The fixture captures logger lines instead of sending them to
 * stdout. After each test it resets the logger, deletes the file and clears the locator, so no
 * test sees another's state.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/tools/boot_logger.h"
#include "app/tools/tools_storage_recovery.h"
#include "await.h"
#include "platform/preferences_store.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"
#include "support/tools/tools_storage.h"

namespace {
class StorageRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerLogger(false);
        di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
        // Each captured line is trimmed and cut after its first "] ", so the assertions compare
        // only the message text without the bracketed prefix.
        BootLogger::instance().setStdoutWriterForTesting([this](const QByteArray& line) {
            boot << QString::fromUtf8(line).trimmed().section(QStringLiteral("] "), 1);
            return true;
        });
    }
    void TearDown() override {
        BootLogger::instance().resetForTesting();
        // Deleting the file here keeps one test's preferences from reaching the next one.
        QFile::remove(path);
        di.reset();
    }
    void writePrefs(const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    const QString path = PreferencesStore::defaultFilePath();
    QStringList boot;
};
}  // namespace

TEST_F(StorageRecoveryTest, ACorruptFileIsDeletedAndTheStoreOpensEmpty) {
    // The JSON ends right after the colon, so reading it fails as a format error and the recovery
    // path runs: the file is deleted, init is retried, and the recovery message is the last line
    // logged.
    writePrefs("{\"ServiceTerminals.keyTerminalId\": ");
    awaitTask(initAppSupportWithPrefsRecovery());
    EXPECT_TRUE(di.get<ToolsStorage>()->isOpen());
    EXPECT_EQ(di.get<ToolsStorage>()->getString(QStringLiteral("ServiceTerminals.keyTerminalId")), "");
    EXPECT_EQ(boot.filter("Corrupt prefs stack:\n").size(), 1);
    EXPECT_TRUE(boot.contains(QStringLiteral("Deleting corrupt prefs file: ") + path));
    EXPECT_TRUE(boot.contains("Retrying AppSupport.init after prefs delete"));
    EXPECT_EQ(boot.last(), "AppSupport.init recovered after corrupt prefs");
}

TEST_F(StorageRecoveryTest, AReadableFileIsKeptAndNothingIsLogged) {
    // A value that parses is kept as written, and the store hands it back unchanged.
    writePrefs(R"({"ServiceTerminals.keyTerminalId": "own-1"})");
    awaitTask(initAppSupportWithPrefsRecovery());
    EXPECT_EQ(di.get<ToolsStorage>()->getString(QStringLiteral("ServiceTerminals.keyTerminalId")), "own-1");
    EXPECT_TRUE(boot.isEmpty()) << boot.join('\n').toStdString();
}

TEST_F(StorageRecoveryTest, NoFileIsAnEmptyStoreAndNoRepair) {
    QFile::remove(path);
    awaitTask(initAppSupportWithPrefsRecovery());
    EXPECT_TRUE(di.get<ToolsStorage>()->isOpen());
    EXPECT_EQ(di.get<ToolsStorage>()->getString(QStringLiteral("ServiceTerminals.keyTerminalId")), "");
    EXPECT_TRUE(boot.isEmpty()) << boot.join('\n').toStdString();
}

// A file that cannot be read at all is not a format error: it is left alone and the error passes on.
TEST_F(StorageRecoveryTest, AnUnreadableFileIsNotDeletedAndTheErrorPassesOn) {
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
    // Opening a directory fails in a way that is not a format error, so PreferencesOpenError
    // reaches the caller and no recovery line is logged.
    EXPECT_THROW(awaitTask(initAppSupportWithPrefsRecovery()), PreferencesOpenError);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_FALSE(di.get<ToolsStorage>()->isOpen());
    EXPECT_TRUE(boot.isEmpty()) << boot.join('\n').toStdString();
    // TearDown's QFile::remove cannot delete a directory, so the folder is removed here.
    QDir(path).removeRecursively();
}
