#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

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

// The child: this same program started with the variable set writes revisions until it is killed, and
// prints the number of each one it completed on a line of its own. It runs before main, so that it
// leaves no folder of its own behind.
[[maybe_unused]] const bool writerRan = [] {
    const QString path = qEnvironmentVariable(kWriterVariable);
    if (path.isEmpty()) return false;
    auto store = PreferencesStore::open(path);
    store->setBool(QStringLiteral("kept"), true);
    int n = revisionOf(store->getString(QStringLiteral("revision")).value_or(QStringLiteral("0:")));
    for (;;) {
        store->setString(QStringLiteral("revision"), revisionText(++n));
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}();

// Reads the writer's next report: the revision it completed, or 0 when it ended or hung first.
int nextReport(QProcess& writer) {
    const QDeadlineTimer hung(120000);
    while (!writer.canReadLine()) {
        if (writer.state() != QProcess::Running || hung.hasExpired()) return 0;
        writer.waitForReadyRead(1000);
    }
    return writer.readLine().trimmed().toInt();
}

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
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.setReadChannel(QProcess::StandardOutput);
        writer.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(writer.waitForStarted(60000));
        // A few more revisions, then a kill at a random moment of the next write: somewhere within
        // as long as the last write took, however slow this machine is.
        int reported = nextReport(writer);
        ASSERT_GT(reported, lastRevision)
            << "round " << round << ": the writer ended before its first report";
        const int further = 1 + QRandomGenerator::global()->bounded(4);
        QElapsedTimer lastWrite;
        qint64 writeUs = 0;
        for (int i = 0; i < further; ++i) {
            lastWrite.start();
            const int next = nextReport(writer);
            ASSERT_EQ(next, reported + 1) << "round " << round;
            reported = next;
            writeUs = lastWrite.nsecsElapsed() / 1000;
        }
        QThread::usleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(writeUs + 1)));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(60000));
        // Reports it made before the kill that were not read yet.
        while (writer.canReadLine()) reported = std::max(reported, writer.readLine().trimmed().toInt());

        std::shared_ptr<PreferencesStore> store;
        ASSERT_NO_THROW(store = PreferencesStore::open(path)) << "round " << round;
        const auto revision = store->getString(QStringLiteral("revision"));
        ASSERT_TRUE(revision) << "round " << round << ": revision " << reported << " was completed, and lost";
        const int n = revisionOf(*revision);
        // The last completed write, or the one under way when the kill came.
        EXPECT_TRUE(n == reported || n == reported + 1)
            << "round " << round << ": revision " << n << " after revision " << reported << " was reported";
        EXPECT_TRUE(*revision == revisionText(n)) << "round " << round << ": revision " << n << " is torn";
        EXPECT_EQ(store->getBool(QStringLiteral("kept")), true);
        lastRevision = n;
    }
}

}  // namespace
