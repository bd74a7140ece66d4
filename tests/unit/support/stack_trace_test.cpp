/*
 * Checks the text produced by stackTraceText: one frame per line, between 3 and 64 lines. Each
 * line is either "#N name (module+0xOFFSET)", with the name optional, or "#N 0xADDRESS". Frame 0
 * must lie in the test program itself, named by program_invocation_short_name, and some frame must
 * name Qt's exported objectNameChanged signal in libQt6Core.
 */
#include "support/utils/stack_trace.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QRegularExpression>
#include <cerrno>

// The trace is taken inside a slot, so that Qt's exported functions are on the stack below the test's.
TEST(StackTrace, GivesEveryFrameItsModuleAndOffsetAndNamesExportedOnes) {
    QObject sender;
    QString trace;
    // The connection is direct on the same thread, so setObjectName emits objectNameChanged and
    // the lambda captures the trace before setObjectName returns.
    QObject::connect(&sender, &QObject::objectNameChanged, [&] { trace = stackTraceText(); });
    sender.setObjectName(QStringLiteral("traced"));

    const QStringList lines = trace.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_LE(lines.size(), 64);
    const QString program = QString::fromLocal8Bit(program_invocation_short_name);
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("#0 "))) << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("(%1+0x").arg(program))) << lines.front().toStdString();
    const QRegularExpression frame(
        QStringLiteral(R"(^#\d+ (.+ )?\([^()]+\+0x[0-9a-f]+\)$|^#\d+ 0x[0-9a-f]+$)"));
    for (const QString& line : lines) EXPECT_TRUE(frame.match(line).hasMatch()) << line.toStdString();
    // MultilineOption lets ^ and $ match at each line of the whole trace, so one matching line
    // anywhere is enough.
    const QRegularExpression qtFrame(
        QStringLiteral(R"(^#\d+ QObject::objectNameChanged\(.*\) \(libQt6Core\.so\.6\+0x[0-9a-f]+\)$)"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(qtFrame.match(trace).hasMatch()) << trace.toStdString();
}
