#pragma once

#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QQmlEngine;
class QQuickWindow;

Q_DECLARE_LOGGING_CATEGORY(lcSaveFileDialog)

// Asks the user where to save a file.
class SaveFileDialog {
public:
    using Done = std::function<void(std::optional<QString> path)>;

    virtual ~SaveFileDialog() = default;
    // `done` receives the chosen local path, or none when the user cancelled.
    virtual void getSavePath(const QString& title, const QString& proposedName, Done done) = 0;

    // Until the user interface installs its dialog, every request is answered with none.
    static SaveFileDialog& instance();
    // Replaces the process dialog; nullptr restores the default.
    static void setInstance(SaveFileDialog* dialog);
};

// The Qt Quick file dialog over the application window.
class QuickSaveFileDialog : public SaveFileDialog {
public:
    QuickSaveFileDialog(QQmlEngine* engine, QQuickWindow* window);
    void getSavePath(const QString& title, const QString& proposedName, Done done) override;

private:
    QPointer<QQmlEngine> engine_;
    QPointer<QQuickWindow> window_;
};
