#pragma once

#include <QStringList>
#include <optional>

#include "platform/save_file_dialog.h"
#include "platform/share_sheet.h"

// Records what is shared; installs itself as the process share sheet while it lives.
class RecordingShareSheet : public ShareSheet {
public:
    RecordingShareSheet() { ShareSheet::setInstance(this); }
    ~RecordingShareSheet() override { ShareSheet::setInstance(nullptr); }

    void shareText(const QString& text) override { texts << text; }
    void shareFile(const QString& path, const QString& title, Done done) override {
        files << path;
        titles << title;
        if (done) done(answer);
    }

    bool answer = true;  // what a file share reports
    QStringList texts, files, titles;
};

// Answers every save request with `answer` (none: the user cancelled); installs itself while it lives.
class FakeSaveFileDialog : public SaveFileDialog {
public:
    FakeSaveFileDialog() { SaveFileDialog::setInstance(this); }
    ~FakeSaveFileDialog() override { SaveFileDialog::setInstance(nullptr); }

    void getSavePath(const QString& title, const QString& proposedName, Done done) override {
        titles << title;
        proposedNames << proposedName;
        done(answer);
    }

    std::optional<QString> answer;
    QStringList titles, proposedNames;
};
