#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include "x_session.h"

// A test that needs a real window system runs again in a child of its program, in a real window on a
// private Xvfb (the xcb platform), and passes when the child passes.

// Set in the child that runs a test on the private X server.
inline constexpr char kOnPrivateX[] = "LUMENO_TEST_ON_PRIVATE_X";

inline bool onPrivateX() {
    return qEnvironmentVariableIsSet(kOnPrivateX);
}

// Runs the current test in the child, with `extra` added to its environment; skipped without Xvfb,
// xwininfo or xdotool.
inline void runOnPrivateX(QSize screen, const QProcessEnvironment& extra = {}) {
    for (const char* tool : {"Xvfb", "xwininfo", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "needs " << tool;
    }
    XSession x;
    QString error;
    ASSERT_TRUE(x.start(screen, &error)) << error.toStdString();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = x.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(kOnPrivateX), QStringLiteral("1"));
    environment.insert(extra);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    ASSERT_TRUE(child.waitForFinished(120000))
        << "the run on the X server did not end: " << child.readAll().toStdString();
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}
