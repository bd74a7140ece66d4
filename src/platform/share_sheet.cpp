/*
 * Selects the process share sheet and implements the desktop one: a text is put on the clipboard,
 * and a file is copied to a place the user picks in the save dialog, with the outcome reported
 * through done.
 */
#include "platform/share_sheet.h"

#include <QFile>
#include <QFileInfo>

#include "platform/clipboard.h"
#include "platform/save_file_dialog.h"

namespace {
// Not owned; null selects the desktop sheet.
ShareSheet* replacement = nullptr;
}  // namespace

ShareSheet& ShareSheet::instance() {
    static DesktopShareSheet desktop;
    return replacement ? *replacement : desktop;
}

void ShareSheet::setInstance(ShareSheet* sheet) {
    replacement = sheet;
}

void DesktopShareSheet::shareText(const QString& text) {
    Clipboard::setText(text);
}

void DesktopShareSheet::shareFile(const QString& path, const QString& title, Done done) {
    SaveFileDialog::instance().getSavePath(
        title, QFileInfo(path).fileName(), [path, done = std::move(done)](std::optional<QString> target) {
            bool shared = false;
            if (target) {
                // Canonical paths also match the same file reached through links, where removing
                // the target would delete the source.
                if (QFileInfo(*target).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
                    shared = true;  // saved onto itself
                } else {
                    QFile::remove(*target);  // the dialog has already asked about replacing it
                    // QFile::copy refuses an existing target, hence the remove just above.
                    shared = QFile::copy(path, *target);
                    if (!shared) qCWarning(lcSaveFileDialog) << "cannot write" << *target;
                }
            }
            // done defaults to empty, so it is checked before the call.
            if (done) done(shared);
        });
}
