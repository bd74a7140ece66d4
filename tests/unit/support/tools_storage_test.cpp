/*
 * Checks ToolsStorage, the logged key-value store that AppSupport::init opens through the di
 * container, together with PreferencesStore, the JSON file behind it. Every get, put and remove
 * writes one line to LimitedConsoleOutput, with values of secret keys masked. Writes reach the
 * file at once with mode 0600, values survive a new container, and any operation before init
 * throws logic_error. A corrupt or wrongly shaped file raises PreferencesFormatError, and an
 * unreadable path raises PreferencesOpenError.
 */
#include "support/tools/tools_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

#include "await.h"
#include "platform/preferences_store.h"
#include "support/app/app_support.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"
#include "support/utils/secret_mask.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// An unreadable file or content that is not a JSON object gives an empty object.
QJsonObject fileObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Creates the parent folder first. ASSERT_TRUE in a void helper returns only from the helper, so
// the calling test goes on after a failed open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ToolsStorageTest : public ::testing::Test {
protected:
    // Each test starts with an empty container and no preferences file. The logger is registered
    // so that the storage's lines can be read back through messages.
    void SetUp() override {
        di.reset();
        QFile::remove(path);
        registerLogger(false);
        di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
    }
    void TearDown() override {
        di.reset();
        QFile::remove(path);
    }

    // Runs AppSupport::init to completion before handing out the storage, which throws logic_error
    // if used before this.
    std::shared_ptr<ToolsStorage> openedStorage() {
        awaitTask(AppSupport::init());
        return di.get<ToolsStorage>();
    }

    // Collects the message of every entry cached by LimitedConsoleOutput, in log order.
    QStringList messages() const {
        QStringList result;
        for (const OutputEntry& entry : di.get<LimitedConsoleOutput>()->getCash())
            result << entry.entry.message;
        return result;
    }

    // The real default preferences path is used, and its file is deleted before and after each
    // test.
    const QString path = PreferencesStore::defaultFilePath();
};

TEST_F(ToolsStorageTest, LogLinesOfEveryOperation) {
    auto storage = openedStorage();
    storage->putString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(storage->getString(QStringLiteral("k")), QStringLiteral("v"));
    storage->putBool(QStringLiteral("flag"), true);
    EXPECT_TRUE(storage->getBool(QStringLiteral("flag")));
    storage->remove(QStringLiteral("k"));
    EXPECT_EQ(storage->getStringNullable(QStringLiteral("k")), std::nullopt);

    // getBool is logged as getString and putBool as putString, with bool values written as true or
    // false; an absent key logs null.
    EXPECT_EQ(messages(), (QStringList{
                              QStringLiteral("ToolsStorage putString[k][v]"),
                              QStringLiteral("ToolsStorage getString[k][v]"),
                              QStringLiteral("ToolsStorage putString[flag][true]"),
                              QStringLiteral("ToolsStorage getString[flag][true]"),
                              QStringLiteral("ToolsStorage remove[k]"),
                              QStringLiteral("ToolsStorage getString[k][null]"),
                          }));
}

TEST_F(ToolsStorageTest, AbsentKeys) {
    auto storage = openedStorage();
    EXPECT_EQ(storage->getString(QStringLiteral("none")), QString());
    EXPECT_FALSE(storage->getBool(QStringLiteral("none")));
    // The call with a second argument of false leaves no log line, so only two lines appear.
    EXPECT_FALSE(storage->getBool(QStringLiteral("quiet"), false));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("ToolsStorage getString[none][null]"),
                                       QStringLiteral("ToolsStorage getString[none][false]")}));
}

TEST_F(ToolsStorageTest, SecretValuesAreMasked) {
    auto storage = openedStorage();
    // Each key logs one put and one get, so the first line is the first key's put and the last is
    // the last key's get. Both show the mask in place of the value.
    for (const QString& key : ToolsStorage::secretKeys) {
        storage->putString(key, QStringLiteral("s3cret-token"));
        EXPECT_EQ(storage->getString(key), QStringLiteral("s3cret-token"));
    }
    const QStringList lines = messages();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("ToolsStorage putString[ServiceAuth.keyStorageAuthData][") +
                            SecretMask::kMask + QLatin1Char(']'));
    EXPECT_EQ(lines[3], QStringLiteral("ToolsStorage getString[ServiceZarvinAdapter.keyDebugSecret][") +
                            SecretMask::kMask + QLatin1Char(']'));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
}

TEST_F(ToolsStorageTest, WriteIsOnDiskAtOnceWithOwnerOnlyMode) {
    // A file left readable by others (or a missing folder) is made private at the first write.
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    auto storage = openedStorage();
    storage->putString(QStringLiteral("text"), QStringLiteral("first"));
    // Loosening the permissions after the first write checks that the next write restores
    // owner-only mode.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);

    storage->putString(QStringLiteral("text"), QStringLiteral("Привет"));
    storage->putBool(QStringLiteral("flag"), false);

    // Nothing waits on the loop: a process ending right here keeps both values.
    const QJsonObject saved = fileObject(path);
    EXPECT_EQ(saved.value(QStringLiteral("text")).toString(), QStringLiteral("Привет"));
    EXPECT_EQ(saved.value(QStringLiteral("flag")), QJsonValue(false));
    // Only the permission bits are compared; 0600 is read and write for the owner alone.
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    storage->remove(QStringLiteral("text"));
    EXPECT_FALSE(fileObject(path).contains(QStringLiteral("text")));
}

TEST_F(ToolsStorageTest, ValuesSurviveReopen) {
    openedStorage()->putString(QStringLiteral("kept"), QStringLiteral("yes"));
    // Resetting the container drops the storage, so the new instance must read the value back from
    // the file.
    di.reset();
    di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
    EXPECT_EQ(openedStorage()->getString(QStringLiteral("kept")), QStringLiteral("yes"));
}

TEST_F(ToolsStorageTest, OperationBeforeInitIsProgrammingError) {
    // di.get without init gives an unopened storage; each operation throws logic_error and logs
    // nothing.
    auto storage = di.get<ToolsStorage>();
    EXPECT_THROW(storage->getString(QStringLiteral("k")), std::logic_error);
    EXPECT_THROW(storage->putBool(QStringLiteral("k"), true), std::logic_error);
    EXPECT_THROW(storage->remove(QStringLiteral("k")), std::logic_error);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ToolsStorageTest, CorruptFileFailsWithFormatErrorAndRecoversAfterDelete) {
    // init fails with the format error and leaves the storage closed. After the file is deleted, a
    // second init opens it.
    writeFile(path, "{not json");
    EXPECT_THROW(awaitTask(AppSupport::init()), PreferencesFormatError);
    EXPECT_FALSE(di.get<ToolsStorage>()->isOpen());

    QFile::remove(PreferencesStore::defaultFilePath());
    awaitTask(AppSupport::init());
    EXPECT_TRUE(di.get<ToolsStorage>()->isOpen());
}

TEST_F(ToolsStorageTest, FileOfOtherShapeIsFormatError) {
    // A JSON array, an object holding a number value, and empty bytes are each format errors.
    for (const QByteArray& bytes : {QByteArray("[1,2]"), QByteArray(R"({"n":1})"), QByteArray("")}) {
        writeFile(path, bytes);
        EXPECT_THROW(PreferencesStore::open(path), PreferencesFormatError) << bytes.toStdString();
    }
}

TEST_F(ToolsStorageTest, UnreadableFileIsPlainOpenError) {
    // A folder in the file's place cannot be read, whoever runs the test.
    QDir().mkpath(path);
    // Only PreferencesOpenError is accepted; a format error or a successful open fails the test.
    try {
        PreferencesStore::open(path);
        ADD_FAILURE() << "opened";
    } catch (const PreferencesFormatError&) {
        ADD_FAILURE() << "format error for an unreadable file";
    } catch (const PreferencesOpenError&) {
    }
    QDir().rmdir(path);
}

TEST_F(ToolsStorageTest, FailedWriteKeepsValueInMemory) {
    // The folder of the file is a regular file, so nothing can be written there.
    const QString blocker = QFileInfo(path).absolutePath() + QStringLiteral("/blocker");
    writeFile(blocker, "x");
    // Opening succeeds even though the file's folder cannot exist. setString cannot write, yet the
    // value stays readable from memory.
    auto store = PreferencesStore::open(blocker + QStringLiteral("/preferences.json"));
    store->setString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(store->getString(QStringLiteral("k")), QStringLiteral("v"));
    QFile::remove(blocker);
}

TEST_F(ToolsStorageTest, InitTwiceKeepsTheHandle) {
    auto storage = openedStorage();
    storage->putString(QStringLiteral("k"), QStringLiteral("memory"));
    // A second init must not reopen the file: the corrupt file would throw, and the value put
    // earlier is still served from memory.
    writeFile(path, "{not json");  // a second open would fail
    EXPECT_NO_THROW(awaitTask(storage->init()));
    EXPECT_EQ(storage->getString(QStringLiteral("k")), QStringLiteral("memory"));
}

}  // namespace
