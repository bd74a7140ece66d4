/*
 * Holds the process save dialog, which by default logs and answers none, and a Qt Quick FileDialog
 * built from inline QML for each request. Each request creates a dialog, hangs a relay object
 * under it that turns accepted or rejected into one call of done, and deletes the dialog once
 * answered.
 */
#include "platform/save_file_dialog.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSaveFileDialog, "lumeno.save_file_dialog")

namespace {
class NoSaveFileDialog : public SaveFileDialog {
public:
    void getSavePath(const QString&, const QString&, Done done) override {
        qCWarning(lcSaveFileDialog) << "no save dialog installed";
        done(std::nullopt);
    }
};

// Not owned; null makes instance() return the default dialog.
SaveFileDialog* replacement = nullptr;

class SaveFileDialogRelay : public QObject {
    Q_OBJECT
public:
    // Parented to the dialog, so the relay goes when finish deletes the dialog.
    SaveFileDialogRelay(QObject* dialog, SaveFileDialog::Done done)
        : QObject(dialog), done_(std::move(done)) {}

public slots:
    void onAccepted() {
        // A chosen address that is not a local file is answered as a cancel.
        const QUrl file = parent()->property("selectedFile").toUrl();
        finish(file.isLocalFile() ? std::optional<QString>(file.toLocalFile()) : std::nullopt);
    }
    void onRejected() { finish(std::nullopt); }

private:
    void finish(std::optional<QString> path) {
        // done_ is moved out and cleared before the call, so a second signal, or a callback that
        // reaches the relay again, finds it empty and does nothing.
        if (!done_) return;
        auto done = std::move(done_);
        done_ = nullptr;
        // Deferred: this runs inside a slot of the relay, a child of the dialog, so deleting now
        // would destroy the object making the call.
        parent()->deleteLater();
        done(std::move(path));
    }
    SaveFileDialog::Done done_;
};

const char* const kDialogQml = R"(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.SaveFile
}
)";
}  // namespace

SaveFileDialog& SaveFileDialog::instance() {
    static NoSaveFileDialog none;
    return replacement ? *replacement : none;
}

void SaveFileDialog::setInstance(SaveFileDialog* dialog) {
    replacement = dialog;
}

QuickSaveFileDialog::QuickSaveFileDialog(QQmlEngine* engine, QQuickWindow* window)
    : engine_(engine), window_(window) {}

void QuickSaveFileDialog::getSavePath(const QString& title, const QString& proposedName, Done done) {
    if (!engine_) {
        done(std::nullopt);
        return;
    }
    QQmlComponent component(engine_);
    component.setData(kDialogQml, QUrl());
    QObject* dialog = component.create();
    if (!dialog) {
        qCWarning(lcSaveFileDialog) << "cannot create the file dialog:" << component.errorString();
        done(std::nullopt);
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Used when the platform reports no documents folder.
    if (folder.isEmpty()) folder = QDir::homePath();
    dialog->setProperty("title", title);
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    // Preselects the proposed name in that folder, e.g. "report.pdf" becomes
    // <Documents>/report.pdf.
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(proposedName)));
    if (window_) {
        // Without a window the dialog has no parent and is freed only through finish.
        dialog->setParent(window_);
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(window_.data()));
    }

    // One answer, from whichever signal comes first; the dialog goes with it.
    auto* relay = new SaveFileDialogRelay(dialog, std::move(done));
    // String-based connections, as the dialog's type is only known to QML at run time.
    QObject::connect(dialog, SIGNAL(accepted()), relay, SLOT(onAccepted()));
    QObject::connect(dialog, SIGNAL(rejected()), relay, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

#include "save_file_dialog.moc"
