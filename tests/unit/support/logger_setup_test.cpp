/*
 * Tests registerLogger and updateLogger, which build the Logger and its outputs in the global
 * locator and switch the file output on or off. A switch registers the new logger at once and then
 * re-logs the old memory buffer's printed lines through it, one at a time as the virtual clock
 * advances, so the tests step the clock before checking. Extra outputs passed at registration stay
 * attached across switches, which lets Capture count every delivery.
 */
#include "support/libs/logger/logger_setup.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

struct Capture : LogOutput {
    QStringList messages;
    void output(const OutputEntry& entry) override { messages << entry.entry.message; }
};

// Reads whichever LimitedConsoleOutput is registered at call time, so after a switch it sees the
// new buffer.
QStringList cashMessages() {
    QStringList messages;
    for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) messages << entry.entry.message;
    return messages;
}

// Waits for pending writes first, since the file is written off the calling thread.
QStringList fileRows() {
    LimitedFileOutput::waitForWrites();
    QFile file(LimitedFileOutput::defaultPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith('\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

class LoggerSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        // Removing the default file keeps rows from earlier tests out of fileRows, and false
        // starts with no file output.
        QFile::remove(LimitedFileOutput::defaultPath());
        extra = std::make_shared<Capture>();
        registerLogger(false, 5000, 500, 0.2, {extra});
    }
    void TearDown() override {
        clock.advance(10s);  // let any re-log finish before the locator goes
        LimitedFileOutput::waitForWrites();
        di.reset();
    }

    VirtualClock clock;
    std::shared_ptr<Capture> extra;
};

TEST_F(LoggerSetupTest, FirstLoggerWritesToMemoryAndExtraOutputs) {
    EXPECT_TRUE(di.isRegistered<Logger>());
    EXPECT_TRUE(di.isRegistered<LimitedConsoleOutput>());
    EXPECT_FALSE(di.isRegistered<LimitedFileOutput>());
    logI("hello");
    // The kept message starts with the calling function's name in brackets.
    EXPECT_EQ(cashMessages(),
              QStringList{"[LoggerSetupTest_FirstLoggerWritesToMemoryAndExtraOutputs_Test.TestBody] hello"});
    EXPECT_EQ(extra->messages, cashMessages());
    EXPECT_TRUE(fileRows().isEmpty());
}

TEST_F(LoggerSetupTest, SameStateChangesNothing) {
    logI("a");
    const auto logger = di.get<Logger>();
    const auto console = di.get<LimitedConsoleOutput>();
    // The same state keeps the logger and buffer, and the clock step would let any queued re-log
    // show up in the extra output.
    updateLogger(false);
    clock.advance(1s);
    EXPECT_EQ(di.get<Logger>(), logger);
    EXPECT_EQ(di.get<LimitedConsoleOutput>(), console);
    EXPECT_EQ(extra->messages.size(), 1);
}

TEST_F(LoggerSetupTest, SwitchOnThenOffRelogsAndKeepsExtraOutputs) {
    logI("a");
    logI("b");
    // The full printed lines, time and level mark included, are what a switch re-logs.
    const QStringList oldLines = [] {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash()) lines << entry.lines.front();
        return lines;
    }();

    updateLogger(true);
    EXPECT_TRUE(di.isRegistered<LimitedFileOutput>());
    // Registrations are changed before the first wait: a call now already reaches the new logger.
    EXPECT_EQ(cashMessages(), QStringList{oldLines[0]});
    clock.advance(5ms);
    // Five milliseconds are not enough for the second old line; it arrives by ten.
    EXPECT_EQ(cashMessages().size(), 1);
    clock.advance(5ms);
    EXPECT_EQ(cashMessages(), oldLines);  // each old line, whole, as the new message
    const auto relogged = di.get<LimitedConsoleOutput>()->getCash();
    // The old line becomes the whole new message, printed again behind a fresh time and an info
    // mark.
    EXPECT_TRUE(relogged[0].lines.front().contains(" [I] " + oldLines[0]));
    EXPECT_EQ(relogged[0].entry.level, LogLevel::info);
    logD("c");
    clock.advance(20ms);
    // Only the two re-logged rows and c reach the file, since the original a and b were logged
    // before the file output existed.
    EXPECT_EQ(fileRows().size(), 3);
    EXPECT_TRUE(fileRows().back().endsWith("] c"));
    EXPECT_EQ(extra->messages.size(), 5);  // a, b, re-logged a and b, c

    updateLogger(false);
    clock.advance(100ms);
    EXPECT_FALSE(di.isRegistered<LimitedFileOutput>());
    EXPECT_EQ(cashMessages().size(), 3);
    // Switching off re-logs the three buffered lines once more, so the extra output grows from 5
    // to 8.
    EXPECT_EQ(extra->messages.size(), 8);
    logD("d");
    EXPECT_EQ(extra->messages.size(), 9);
    EXPECT_EQ(fileRows().size(), 3);  // the file stops with the switch
}

TEST_F(LoggerSetupTest, OverlappingSwitchesLoseNoLine) {
    for (int i = 1; i <= 5; ++i) logI(QStringLiteral("line %1").arg(i));
    updateLogger(true);
    clock.advance(10ms);  // two of five re-logged
    updateLogger(false);  // the first loop goes on through the newest logger
    clock.advance(1s);
    // Only the line endings are checked, because each switch puts a new prefix in front of the old
    // line.
    const QStringList messages = cashMessages();
    for (int i = 1; i <= 5; ++i) {
        const QString text = QStringLiteral("] line %1").arg(i);
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const QString& m) {
            return m.endsWith(text);
        })) << i;
    }
    EXPECT_FALSE(di.isRegistered<LimitedFileOutput>());
}

TEST_F(LoggerSetupTest, ReRegisteringReplacesEveryOutput) {
    logI("a");
    // A full registration starts an empty buffer and re-logs nothing, unlike updateLogger.
    registerLogger(true, 5000, 500, 0.2, {extra});
    EXPECT_TRUE(di.isRegistered<LimitedFileOutput>());
    EXPECT_TRUE(cashMessages().isEmpty());
    registerLogger(false, 5000, 500, 0.2, {extra});
    EXPECT_FALSE(di.isRegistered<LimitedFileOutput>());
}

}  // namespace
