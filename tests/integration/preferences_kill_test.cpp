#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "platform/preferences_store.h"

// A process killed while it writes its preferences leaves the file whole: the last complete write or
// the one before it, never a mix and never a file that cannot be read.
namespace {

const char* const kWriterVariable = "LUMENO_PREFERENCES_WRITER";

// Revision `n` of one value, long enough for a write to take a while; its length and letters follow n.
QString revisionText(int n) {
    return QString::number(n) + QLatin1Char(':') + QString(200000 + n % 1000, QChar(u'a' + n % 26));
}

int revisionOf(const QString& text) {
    return text.left(text.indexOf(QLatin1Char(':'))).toInt();
}

// The child: this same program started with the variable set writes revisions until it is killed. It
// runs before main, so that it leaves no folder of its own behind.
[[maybe_unused]] const bool writerRan = [] {
    const QString path = qEnvironmentVariable(kWriterVariable);
    if (path.isEmpty()) return false;
    auto store = PreferencesStore::open(path);
    store->setBool(QStringLiteral("kept"), true);
    int n = revisionOf(store->getString(QStringLiteral("revision")).value_or(QStringLiteral("0:")));
    for (;;) store->setString(QStringLiteral("revision"), revisionText(++n));
}();

TEST(PreferencesKill, AWriterKilledAtRandomMomentsLeavesAWholeFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    int lastRevision = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWriterVariable), path);
        writer.setProcessEnvironment(env);
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(writer.waitForStarted(10000));
        QThread::msleep(150 + QRandomGenerator::global()->bounded(250));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(10000));

        std::shared_ptr<PreferencesStore> store;
        ASSERT_NO_THROW(store = PreferencesStore::open(path)) << "round " << round;
        const auto revision = store->getString(QStringLiteral("revision"));
        if (!revision) {
            // Killed before its first write: nothing was there to tear.
            ASSERT_EQ(lastRevision, 0);
            continue;
        }
        const int n = revisionOf(*revision);
        EXPECT_GE(n, lastRevision) << "round " << round;
        EXPECT_TRUE(*revision == revisionText(n)) << "round " << round << ": revision " << n << " is torn";
        EXPECT_EQ(store->getBool(QStringLiteral("kept")), true);
        lastRevision = n;
    }
    EXPECT_GT(lastRevision, 12) << "the writer hardly wrote: the kills tested nothing";
}

}  // namespace
