#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "await.h"
#include "display_environment.h"
#include "test_paths.h"

namespace {

// A bare X server: no window manager to honour a full-screen request, as on a kiosk.
class KioskWindowE2E : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
        if (xvfb.isEmpty() || xwininfo.isEmpty()) GTEST_SKIP() << "needs Xvfb and xwininfo";
        ASSERT_TRUE(home.isValid());
        // The server picks a free display and writes its number to standard output.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        ASSERT_TRUE(server.waitForStarted(10000));
        ASSERT_TRUE(spinUntil([&] { return server.canReadLine(); }, kEventWaitMs)) << "Xvfb did not start";
        display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
        // The number comes once the server listens; a client is served only when it is ready.
        ASSERT_TRUE(spinUntil([&] { return serverAnswers(); }, kEventWaitMs))
            << "Xvfb on " << display.toStdString() << " does not answer";
    }
    bool serverAnswers() { return xwininfoOutput({QStringLiteral("-root")}).has_value(); }
    // What xwininfo prints about this server, or nothing when it fails.
    std::optional<QByteArray> xwininfoOutput(const QStringList& arguments) {
        QProcess info;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        info.setProcessEnvironment(env);
        info.start(xwininfo, arguments);
        if (!info.waitForFinished(kEventWaitMs) || info.exitStatus() != QProcess::NormalExit ||
            info.exitCode() != 0) {
            return std::nullopt;
        }
        return info.readAllStandardOutput();
    }
    void TearDown() override {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
        // Ended with a signal it handles, the server removes its lock and socket: a killed one leaves
        // a stale lock that servers starting side by side may each take for their own.
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(30000)) server.kill();
            server.waitForFinished(5000);
        }
    }

    void startDisplay() {
        auto env = displayEnvironment(home);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
        env.insert("LUMENO_DISPLAY_SETTINGS", home.filePath("settings.json"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(displayBinary(), {});
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    // The geometry of the display's top-level window as the X server has it, e.g. "1920x1080+0+0".
    QString windowGeometry() {
        const auto output = xwininfoOutput({QStringLiteral("-root"), QStringLiteral("-children")});
        if (!output) return {};
        static const QRegularExpression window(
            QStringLiteral(R"(\("lumeno-display" "lumeno-display"\)\s+(\d+x\d+[+-]\d+[+-]\d+))"));
        const auto match = window.match(QString::fromUtf8(*output));
        return match.hasMatch() ? match.captured(1) : QString();
    }

    QString xvfb, xwininfo, display;
    QTemporaryDir home;
    QProcess server, app;
};

TEST_F(KioskWindowE2E, TheWindowCoversTheWholeScreenWithoutAWindowManager) {
    ASSERT_NO_FATAL_FAILURE(startDisplay());
    QString geometry;
    const bool covered = spinUntil(
        [&] {
            geometry = windowGeometry();
            return geometry == QLatin1String("1920x1080+0+0");
        },
        kEventWaitMs);
    EXPECT_TRUE(covered) << "window geometry: " << geometry.toStdString() << "\n"
                         << app.readAll().right(3000).toStdString();
    EXPECT_EQ(app.state(), QProcess::Running);
}

}  // namespace
