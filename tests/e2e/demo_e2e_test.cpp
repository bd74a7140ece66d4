#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#include "await.h"
#include "lib/broker_address.h"
#include "qml_reports.h"
#include "test_paths.h"

namespace {

// Processes whose environment carries `mark` (every process the demo starts inherits it).
QStringList processesMarked(const QByteArray& mark) {
    QStringList found;
    QDirIterator entries(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString pid = QFileInfo(entries.next()).fileName();
        bool number = false;
        pid.toLongLong(&number);
        if (!number) continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly)) continue;
        if (!environ.readAll().split('\0').contains(mark)) continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        command.open(QIODevice::ReadOnly);
        found << pid + QLatin1Char(' ') + QString::fromUtf8(command.readAll().replace('\0', ' ').left(120));
    }
    return found;
}

// The local demo as a newcomer starts it (without the build step), offscreen: the private broker, the
// fake back end, the display paired by its command line and the point-of-sale simulator; Ctrl-C ends it.
TEST(DemoE2E, ShowsTheSimulatorsContextAndLeavesNothingRunningAfterCtrlC) {
    for (const char* tool : {"rabbitmq-server", "epmd", "setsid"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty() &&
            QStandardPaths::findExecutable(
                QLatin1String(tool), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/lib/rabbitmq/bin")})
                .isEmpty()) {
            GTEST_SKIP() << "needs " << tool;
        }
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray mark = "LUMENO_DEMO_TEST_MARK=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);

    QProcess demo;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LUMENO_DEMO_DIR"), dir.path());
    // The programs of the build this test belongs to (default or sanitizer preset).
    env.insert(QStringLiteral("LUMENO_BUILD_DIR"), QFileInfo(displayBinary()).dir().absoluteFilePath(".."));
    env.insert(QString::fromLatin1(mark.split('=').first()), QString::fromLatin1(mark.split('=').last()));
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    // Its own session, like a terminal's foreground job; SIGINT as Ctrl-C sends it.
    demo.setChildProcessModifier([] {
        ::setsid();
        ::signal(SIGINT, SIG_DFL);
    });
    demo.start(QStringLiteral("bash"), {sourcePath(QStringLiteral("tools/demo.sh"))});
    ASSERT_TRUE(demo.waitForStarted(5000));
    // A failed check still stops the demo as Ctrl-C would: killing the script would leave its programs.
    const std::unique_ptr<QProcess, void (*)(QProcess*)> stopAtEnd(&demo, [](QProcess* script) {
        if (script->state() == QProcess::NotRunning) return;
        ::kill(static_cast<pid_t>(script->processId()), SIGINT);
        script->waitForFinished(40000);
    });

    QByteArray output;
    const auto shows = [&](const QByteArray& text) {
        output += demo.readAll();
        return output.contains(text);
    };
    // The display's own log names the simulator's context, and the slideshow fetched its first picture:
    // the context went through the broker, was applied and drawn.
    const auto logged = [&] {
        QFile log(dir.filePath("home/Documents/app_logs.txt"));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("Применяем app context");
    };
    // The demo ends by itself when its broker gives up; it may boot slowly on a busy machine.
    const bool applied = spinUntil(
        [&] { return (logged() && shows("[back end] picture idle_")) || demo.state() != QProcess::Running; },
        1800000);
    EXPECT_TRUE(applied && logged()) << output.toStdString();
    EXPECT_TRUE(shows("[back end] picture idle_")) << output.toStdString();
    EXPECT_TRUE(shows("[pos] display ")) << output.toStdString();

    // A whole cash-desk loop on the display, as its log records the contexts it applied: the slideshow,
    // the order line by line with the guest's card, paying and paid, and the slideshow again, which
    // takes the order view down; then one more context, so that the last slideshow was handled.
    const auto loopedThrough = [&] {
        QFile log(dir.filePath("home/Documents/app_logs.txt"));
        if (!log.open(QIODevice::ReadOnly)) return false;
        const QString text = QString::fromUtf8(log.readAll());
        qsizetype at = 0;
        for (const char* step : {"currentOvraScreen[MainScreen]", "currentOvraScreen[OrderScreen]",
                                 "currentOvraScreen[OrderPayScreen]", "currentOvraScreen[MainScreen]",
                                 "Применяем app context"}) {
            at = text.indexOf(QString::fromUtf8(step), at);
            if (at < 0) return false;
        }
        return true;
    };
    const bool looped =
        spinUntil([&] { return loopedThrough() || demo.state() != QProcess::Running; }, 240000);
    EXPECT_TRUE(looped && demo.state() == QProcess::Running) << output.toStdString();
    QFile displayOutput(dir.filePath("display_output.txt"));
    ASSERT_TRUE(displayOutput.open(QIODevice::ReadOnly));
    const QByteArray displayed = displayOutput.readAll();
    EXPECT_TRUE(displayed.contains("App.start BEGIN"));
    const QStringList reports = qmlReportsIn(displayed);
    EXPECT_TRUE(reports.isEmpty()) << describeQmlReports(reports);
    EXPECT_FALSE(processesMarked(mark).isEmpty());
    const auto broker = BrokerAddress::load(dir.filePath("broker.json"));
    const QByteArray password = broker ? broker->password.toUtf8() : QByteArray();

    ::kill(static_cast<pid_t>(demo.processId()), SIGINT);
    ASSERT_TRUE(demo.waitForFinished(40000)) << output.toStdString();
    output += demo.readAll();
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 130);
    EXPECT_TRUE(output.contains("demo: stopped")) << output.toStdString();
    // The display's output went to its file, whose path was printed; the terminal kept the demo's lines.
    EXPECT_TRUE(output.contains(dir.filePath("display_output.txt").toUtf8())) << output.toStdString();
    EXPECT_FALSE(output.contains("[BOOT +")) << output.toStdString();
    EXPECT_EQ(processesMarked(mark), QStringList{});
    // The broker's credentials are handed over in a file of the user's alone and never printed.
    EXPECT_EQ(
        QFile(dir.filePath("broker.json")).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
        QFileDevice::Permissions{});
    EXPECT_FALSE(password.isEmpty());
    EXPECT_FALSE(output.contains(password));
}

}  // namespace
