/*
 * Checks the display's full-screen window on a private 1920x1080 X server with no window manager.
 * The binary runs on the xcb platform with its own temporary home, and `xwininfo` is polled until
 * the display's top-level window reports exactly the whole screen. Skips when the X tools are
 * absent.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "await.h"
#include "display_environment.h"
#include "test_paths.h"
#include "x_session.h"

namespace {

// A bare X server: no window manager to honour a full-screen request, as on a kiosk.
class KioskWindowE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip names every missing tool at once, so the machine can be set up in one go.
        if (const QStringList missing = XSession::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        ASSERT_TRUE(home.isValid());
        QString error;
        // The size here must match the "1920x1080+0+0" the test expects.
        ASSERT_TRUE(x.start(QSize(1920, 1080), &error)) << error.toStdString();
    }
    void TearDown() override {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
    }

    void startDisplay() {
        // The display's environment for this home, extended with the variables that point it at
        // the private X server.
        auto env = x.environment(displayEnvironment(home));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("LUMENO_DISPLAY_SETTINGS", home.filePath("settings.json"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(displayBinary(), {});
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    // The geometry of the display's top-level window as the X server has it, e.g. "1920x1080+0+0".
    QString windowGeometry() {
        const auto output = x.xwininfo({QStringLiteral("-root"), QStringLiteral("-children")});
        if (!output) return {};
        // Matches the child line whose instance and class are both "lumeno-display" and captures
        // width x height with signed offsets. It is static, so it is compiled once.
        static const QRegularExpression window(
            QStringLiteral(R"(\("lumeno-display" "lumeno-display"\)\s+(\d+x\d+[+-]\d+[+-]\d+))"));
        const auto match = window.match(QString::fromUtf8(*output));
        return match.hasMatch() ? match.captured(1) : QString();
    }

    XSession x;  // ended after the display, its client
    QTemporaryDir home;
    QProcess app;
};

TEST_F(KioskWindowE2E, TheWindowCoversTheWholeScreenWithoutAWindowManager) {
    ASSERT_NO_FATAL_FAILURE(startDisplay());
    QString geometry;
    // Keeps the last geometry read, so a failure can show how far the window got.
    const bool covered = spinUntil([&] {
        geometry = windowGeometry();
        return geometry == QLatin1String("1920x1080+0+0");
    });
    EXPECT_TRUE(covered) << "window geometry: " << geometry.toStdString() << "\n"
                         << app.readAll().right(3000).toStdString();
    EXPECT_EQ(app.state(), QProcess::Running);
}

}  // namespace
