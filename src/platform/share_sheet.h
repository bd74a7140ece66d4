#pragma once

#include <QString>
#include <functional>

// Hands a text or a file to the user. A desktop has no share sheet: a text goes to the clipboard,
// a file is offered through the save-file dialog.
class ShareSheet {
public:
    // `shared` is false when the user cancelled or the file could not be written.
    using Done = std::function<void(bool shared)>;

    virtual ~ShareSheet() = default;
    virtual void shareText(const QString& text) = 0;
    virtual void shareFile(const QString& path, const QString& title, Done done = {}) = 0;

    static ShareSheet& instance();
    // Replaces the process share sheet (tests); nullptr restores the desktop one.
    static void setInstance(ShareSheet* sheet);
};

class DesktopShareSheet : public ShareSheet {
public:
    void shareText(const QString& text) override;
    void shareFile(const QString& path, const QString& title, Done done) override;
};
