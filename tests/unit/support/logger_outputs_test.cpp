/*
 * Tests the two bounded log sinks and how the logger hands each entry to its outputs. The
 * in-memory console output keeps a capped list of printed lines together with their entries. The
 * file output appends rows off the calling thread, counts rows through a replaceable FileSource,
 * and rewrites the file down to its newest part once the row limit is passed. Because of that, the
 * file tests call waitForWrites before reading the file back. The last test registers a Logger in
 * the global locator and resets the locator afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_core.h"
#include "virtual_clock.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Uses the same text as the single printed line and as the message, at info level and stamped with
// the clock's current time, so a check can read either field.
OutputEntry entryWith(const QString& line) {
    return OutputEntry{{line}, LogEntry{LogLevel::info, line, std::nullopt, Clock::instance().now()}};
}

// A file that is missing or cannot be opened reads as no bytes, which fileRows then turns into no
// rows.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Drops one trailing newline before splitting, so "a\nb\n" gives two rows and an empty file gives
// an empty list rather than one empty row.
QStringList fileRows(const QString& path) {
    QString text = QString::fromUtf8(fileBytes(path));
    if (text.endsWith('\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

QString row(int n) {
    return QStringLiteral("row %1").arg(n);
}

// ---- in-memory buffer

struct BufferCase {
    // logged is how many numbered rows are sent, kept is the expected buffer size afterwards, and
    // firstKept is the number of the oldest row left.
    int logged;
    size_t kept;
    int firstKept;
};

class ConsoleLimits : public ::testing::TestWithParam<BufferCase> {};

// The buffer holds 1000 entries, and the 1001st makes it drop the oldest 101, leaving 900 with the
// newest last; for 1809 rows, trims fall at rows 1001, 1102, 1203 and so on every 101 rows, the
// ninth at 1809, which leaves rows 910 to 1809.
TEST_P(ConsoleLimits, TrimsByATenth) {
    LimitedConsoleOutput console;
    for (int i = 1; i <= GetParam().logged; ++i) console.output(entryWith(row(i)));
    const auto cash = console.getCash();
    ASSERT_EQ(cash.size(), GetParam().kept);
    EXPECT_EQ(cash.front().entry.message, row(GetParam().firstKept));
    EXPECT_EQ(cash.back().entry.message, row(GetParam().logged));  // newest last
}

// With 1100 rows the only trim, at row 1001, leaves rows 102 to 1001, and 99 more follow, hence
// 999 entries starting at row 102.
INSTANTIATE_TEST_SUITE_P(Counts, ConsoleLimits,
                         ::testing::Values(BufferCase{1000, 1000, 1}, BufferCase{1001, 900, 102},
                                           BufferCase{1100, 999, 102}, BufferCase{1809, 900, 910}));

// A 6000-character message stays whole in memory, unlike the file output, which cuts lines to its
// limit.
TEST(ConsoleOutput, KeepsLongMessagesWhole) {
    LimitedConsoleOutput console;
    console.output(entryWith(QString(6000, 'x')));
    EXPECT_EQ(console.getCash().front().lines.front().size(), 6000);
}

// Whatever the console keeps, it hands back the printed lines and the entries it was given.
TEST(ConsoleOutput, GivesBackTheLinesAndEntriesItWasGiven) {
    const QString longMessage = QStringLiteral("[ServiceRabbit.onMessage] Received ") + QString(40000, 'y');
    const auto now = Clock::instance().now();
    // The cases include a prefixed line, an error suffix, a printed line that does not hold the
    // message, an empty line list, two lines, and non-Latin text with an emoji, so the kept form
    // must give back each field as it was, whatever the relation between lines and message.
    const OutputEntry entries[] = {
        {{"2026-01-01 10:00:00.000 [D] " + longMessage}, {LogLevel::debug, longMessage, std::nullopt, now}},
        {{"2026-01-01 10:00:00.000 [E] " + longMessage + "  ERROR: boom"},
         {LogLevel::error, longMessage, QStringLiteral("boom"), now}},
        {{longMessage}, {LogLevel::info, longMessage, std::nullopt, now}},
        {{"short"}, {LogLevel::info, "short", std::nullopt, now}},
        {{"no message here"}, {LogLevel::info, longMessage, std::nullopt, now}},
        {{}, {LogLevel::info, longMessage, std::nullopt, now}},
        {{"two", "lines " + longMessage}, {LogLevel::info, longMessage, std::nullopt, now}},
        {{"[I] " + QString(300, QChar(0x0416)) + QStringLiteral(" Борщ ₽ 😀")},
         {LogLevel::info, QString(300, QChar(0x0416)) + QStringLiteral(" Борщ ₽ 😀"), std::nullopt,
          now}},
    };
    LimitedConsoleOutput console;
    for (const auto& entry : entries) console.output(entry);
    const auto cash = console.getCash();
    ASSERT_EQ(cash.size(), std::size(entries));
    for (size_t i = 0; i < cash.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cash[i].lines, entries[i].lines);
        EXPECT_EQ(cash[i].entry.message, entries[i].entry.message);
        EXPECT_EQ(cash[i].entry.error, entries[i].entry.error);
        EXPECT_EQ(cash[i].entry.level, entries[i].entry.level);
    }
}

// The buffers that keep one entry share one UTF-8 copy of its message.
TEST(ConsoleOutput, BuffersShareTheKeptMessage) {
    const OutputEntry out = entryWith(QStringLiteral("Received ") + QString(40000, QChar(0x0416)));
    const KeptLogEntry first = KeptLogEntry::of(out);
    const KeptLogEntry second = KeptLogEntry::of(out);
    // Equal data pointers show that both KeptLogEntry values refer to one buffer rather than two
    // encodings of the message.
    EXPECT_EQ(first.message.constData(), second.message.constData());
    // Each of the 40000 Cyrillic characters takes two bytes in UTF-8, so 9 ASCII bytes plus 80000
    // gives the size.
    EXPECT_EQ(first.message.size(), 9 + 80000);
    EXPECT_EQ(first.message.capacity(), first.message.size());  // no room kept beside a kept message
    EXPECT_EQ(second.entry().message, out.entry.message);
}

// ---- file output

class FileOutputTest : public ::testing::Test {
protected:
    // The file sits in a folder below the temporary dir that does not exist yet, so the first
    // write must also create that folder.
    QString path() const { return dir.path() + "/logs/app_logs.txt"; }
    // Waiting after the loop is needed because writes land on the file after output returns.
    void writeRows(LimitedFileOutput& output, int from, int to) {
        for (int i = from; i <= to; ++i) output.output(entryWith(row(i)));
        LimitedFileOutput::waitForWrites();
    }
    static QStringList rows(int from, int to) {
        QStringList list;
        for (int i = from; i <= to; ++i) list << row(i);
        return list;
    }

    QTemporaryDir dir;
};

TEST_F(FileOutputTest, CreatesFolderAndEndsEveryLineOnce) {
    // From the tests below, the arguments give a 5000-character line cut, a 500-row limit and a
    // 0.2 share of that limit dropped on a trim.
    LimitedFileOutput output(5000, 500, 0.2, path());
    EXPECT_EQ(output.fileSource(), nullptr);  // opened by the first write
    writeRows(output, 1, 3);
    EXPECT_EQ(fileBytes(path()), "row 1\nrow 2\nrow 3\n");
    ASSERT_NE(output.fileSource(), nullptr);
    EXPECT_EQ(output.fileSource()->rowsCount(), 3);
    EXPECT_EQ(output.fileSource()->readLines(), rows(1, 3));
}

TEST_F(FileOutputTest, CutsLongLinesToTheLimit) {
    LimitedFileOutput output(5000, 500, 0.2, path());
    output.output(entryWith(QString(6000, QChar(u'я'))));
    LimitedFileOutput::waitForWrites();
    const QStringList lines = fileRows(path());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.front(), QString(5000, QChar(u'я')));
}

// At 501 rows the limit is passed and the file is rewritten with the newest 400 rows, 500 minus
// 20%, so rows 102 to 501, still ending in exactly one newline.
TEST_F(FileOutputTest, The501stRowRewritesTheLast400) {
    LimitedFileOutput output(5000, 500, 0.2, path());
    writeRows(output, 1, 500);
    EXPECT_EQ(fileRows(path()).size(), 500);
    writeRows(output, 501, 501);
    EXPECT_EQ(fileRows(path()), rows(102, 501));
    EXPECT_EQ(output.fileSource()->rowsCount(), 400);
    EXPECT_TRUE(fileBytes(path()).endsWith("row 501\n"));
    EXPECT_FALSE(fileBytes(path()).endsWith("\n\n"));
}

TEST_F(FileOutputTest, RepeatedTrimsKeepOrder) {
    LimitedFileOutput output(5000, 500, 0.2, path());
    writeRows(output, 1, 1000);  // trims at rows 501, 602, 703, 804, 905
    // After the last trim, at row 905, the file holds rows 506 to 905 (400 rows), and rows 906 to
    // 1000 add 95 more, making 495.
    EXPECT_EQ(fileRows(path()), rows(506, 1000));
    EXPECT_EQ(output.fileSource()->rowsCount(), 495);
}

// The second output counts the 450 rows left by the first run, so 50 more reach exactly 500 and
// the 501st trims just as it would in one run.
TEST_F(FileOutputTest, CountsRowsOfAnEarlierRun) {
    {
        LimitedFileOutput earlier(5000, 500, 0.2, path());
        writeRows(earlier, 1, 450);
    }
    LimitedFileOutput output(5000, 500, 0.2, path());
    writeRows(output, 451, 500);
    EXPECT_EQ(output.fileSource()->rowsCount(), 500);
    writeRows(output, 501, 501);
    EXPECT_EQ(fileRows(path()), rows(102, 501));
}

// Embedded newlines are neither split nor escaped, so one entry can add more than one row to the
// file.
TEST_F(FileOutputTest, TextWithLineBreaksIsWrittenAsItIs) {
    LimitedFileOutput output(5000, 500, 0.2, path());
    output.output(entryWith("first\nsecond"));
    LimitedFileOutput::waitForWrites();
    EXPECT_EQ(fileBytes(path()), "first\nsecond\n");
}

// A source whose reads can be made to fail, to see the trim keep the file.
struct FlakySource : FileSource {
    using FileSource::FileSource;
    // Atomic because the test sets it while the output may read on another thread.
    std::atomic<bool> failReads = false;
    std::optional<QStringList> readLines() override {
        if (failReads) return std::nullopt;
        return FileSource::readLines();
    }
};

TEST_F(FileOutputTest, FailedReadLeavesTheFileUnchanged) {
    std::shared_ptr<FlakySource> source;
    // The factory decides how the output builds its FileSource, and keeping the pointer lets the
    // test switch failReads later.
    LimitedFileOutput output(5000, 500, 0.2, path(), [&source](const QString& file) {
        source = std::make_shared<FlakySource>(file);
        return source;
    });
    writeRows(output, 1, 500);
    source->failReads = true;
    // With reads failing, the trims at rows 501 and 502 are skipped and the file just grows to 502
    // rows.
    writeRows(output, 501, 502);
    EXPECT_EQ(fileRows(path()), rows(1, 502));
    source->failReads = false;
    writeRows(output, 503, 503);  // the next good read trims
    // The 503rd row trims 503 rows down to the newest 400, rows 104 to 503.
    EXPECT_EQ(fileRows(path()), rows(104, 503));
}

TEST_F(FileOutputTest, FolderThatCannotBeMadeTurnsTheOutputOff) {
    // A plain file with the name of the needed folder makes creating the folder fail.
    QFile blocker(dir.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LimitedFileOutput output(5000, 500, 0.2, dir.path() + "/blocker/app_logs.txt");
    writeRows(output, 1, 3);
    EXPECT_EQ(output.fileSource(), nullptr);
    EXPECT_FALSE(QFile::exists(dir.path() + "/blocker/app_logs.txt"));
}

TEST_F(FileOutputTest, DefaultFileIsInTheDocumentsFolder) {
    EXPECT_TRUE(LimitedFileOutput::defaultPath().endsWith("/Documents/app_logs.txt"));
}

TEST(FileSourceRead, SplitsAtEveryKindOfLineEndAndReplacesBadBytes) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/f.txt";
    FileSource source(path);
    EXPECT_EQ(source.readLines(), QStringList());  // missing file: no lines, not a failure
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines here end with CRLF, with a lone CR and with LF, and the last one holds a byte that is
    // not valid UTF-8.
    file.write("a\r\nb\rc\nbad\xff\n");
    file.close();
    const auto lines = source.readLines();
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (QStringList{"a", "b", "c", QStringLiteral("bad\uFFFD")}));
    // rowsCount reflects the file only after updateRowsCount is called.
    source.updateRowsCount();
    EXPECT_EQ(source.rowsCount(), 4);
}

// ---- the logger's delivery

struct Capture : LogOutput {
    std::vector<OutputEntry> entries;
    void output(const OutputEntry& entry) override { entries.push_back(entry); }
};

struct Throwing : LogOutput {
    // Counting calls before throwing proves the thrower was reached for both entries.
    int calls = 0;
    void output(const OutputEntry&) override {
        ++calls;
        throw std::runtime_error("output broke");
    }
};

// The logger keeps the exception from reaching the log call, but the outputs after the thrower get
// nothing, while the one before it gets both entries.
TEST(LoggerDelivery, ThrowingOutputStopsOnlyTheLaterOutputs) {
    VirtualClock clock;
    auto first = std::make_shared<Capture>();
    auto thrower = std::make_shared<Throwing>();
    auto last = std::make_shared<Capture>();
    di.reset();
    di.registerSingleton<Logger>(
        std::make_shared<Logger>(std::make_shared<LogFilterAll>(), std::make_shared<SupportPrinter>(),
                                 std::vector<std::shared_ptr<LogOutput>>{first, thrower, last}));
    EXPECT_NO_THROW(logD("one"));
    EXPECT_NO_THROW(logE("two", QStringLiteral("e")));
    EXPECT_EQ(first->entries.size(), 2u);
    EXPECT_EQ(thrower->calls, 2);
    EXPECT_TRUE(last->entries.empty());
    di.reset();
}

}  // namespace
