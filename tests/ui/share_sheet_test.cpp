/*
 * Checks the desktop share sheet: text goes to the clipboard, and a file is copied to whatever
 * path the save dialog returns. FakeSaveFileDialog supplies each answer and records the proposed
 * names and titles. The last test calls the real dialog singleton, which answers with no path when
 * there is no user interface. writeFile and readFile are small helpers used to build and check the
 * files on disk.
 */
#include "platform/share_sheet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/clipboard.h"
#include "recording_share_sheet.h"

namespace {
QString writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
}  // namespace

TEST(DesktopShareSheet, ATextGoesToTheClipboard) {
    DesktopShareSheet sheet;
    sheet.shareText(QStringLiteral("строка лога"));
    EXPECT_EQ(Clipboard::text(), QStringLiteral("строка лога"));
}

TEST(DesktopShareSheet, AFileIsOfferedThroughTheSaveDialog) {
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("logs.txt")), "line 1\n");
    const QString target = writeFile(dir.filePath(QStringLiteral("old.txt")), "older and longer content\n");
    FakeSaveFileDialog dialog;
    DesktopShareSheet sheet;

    struct Case {
        const char* what;
        std::optional<QString> answer;
        bool shared;
    };
    // Cancelling and a path in a missing directory report false. Saving over a longer file must
    // leave only the source's bytes, with no tail of the old content. Saving a file onto itself
    // must leave it intact.
    for (const Case& c : {Case{"cancelled", std::nullopt, false}, Case{"saved over a file", target, true},
                          Case{"saved onto itself", source, true},
                          Case{"unwritable", dir.filePath(QStringLiteral("missing/x.txt")), false}}) {
        SCOPED_TRACE(c.what);
        dialog.answer = c.answer;
        std::optional<bool> shared;
        // The callback has to run before shareFile returns, since shared is asserted on the very
        // next line.
        sheet.shareFile(source, QStringLiteral("Логи"), [&shared](bool ok) { shared = ok; });
        ASSERT_TRUE(shared.has_value());
        EXPECT_EQ(*shared, c.shared);
    }
    EXPECT_EQ(readFile(target), "line 1\n");
    EXPECT_EQ(readFile(source), "line 1\n");
    // The dialog is offered the source's file name and the share title as given.
    EXPECT_EQ(dialog.proposedNames.first(), QStringLiteral("logs.txt"));
    EXPECT_EQ(dialog.titles.first(), QStringLiteral("Логи"));
}

TEST(SaveFileDialog, WithoutTheUserInterfaceTheAnswerIsNone) {
    // The nested optional tells whether the callback ran (outer) and whether a path came back
    // (inner).
    std::optional<std::optional<QString>> answer;
    SaveFileDialog::instance().getSavePath(QStringLiteral("t"), QStringLiteral("f.txt"),
                                           [&answer](std::optional<QString> path) { answer = path; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}
