#pragma once

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// A private X server for tests that drive the real binary in a real window: Xvfb on a display it
// chooses itself, its window tree through xwininfo, real pointer and key events through xdotool, the
// screen read back through xwd and barcodes read from a picture with zbarimg.
class XSession {
public:
    // The tools the session needs, by name, that are not on PATH.
    static QStringList missingTools();

    ~XSession();  // stops the server
    bool start(QSize screen, QString* error = nullptr);
    void stop();
    QString display() const { return display_; }
    QSize screenSize() const { return screen_; }
    // The environment for a client of this server.
    QProcessEnvironment environment(
        QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    // What xwininfo with `arguments` prints about this server; nothing when it fails.
    std::optional<QByteArray> xwininfo(const QStringList& arguments);
    // xdotool with `arguments`; true when it ended with status 0.
    bool xdotool(const QStringList& arguments);
    bool click(QPointF at, int count = 1);
    bool typeText(const QString& text);
    bool key(const QString& name);

    // The whole screen as the server has it; null on failure.
    QImage grab();
    // The texts of the barcodes zbarimg finds in the picture at `pngPath` (none when it finds none).
    static QStringList barcodes(const QString& pngPath);

private:
    QProcess server_;
    QString display_;
    QSize screen_;
};

// The display's view tree as its diagnostic file has it (LUMENO_VIEW_TREE_FILE).
struct ViewItem {
    QString name;
    QString type;
    QString text;
    QRectF rect;         // in window coordinates
    QRectF drawn;        // what the ancestors' clipping leaves of it
    QColor color;        // a text's own colour; invalid for other items
    double opacity = 1;  // a text's opacity times its ancestors'
};

struct ViewTree {
    int sequence = -1;
    QSize window;
    QList<ViewItem> items;

    static std::optional<ViewTree> read(const QString& path);
    bool has(const QString& name) const { return find(name) != nullptr; }
    const ViewItem* find(const QString& name) const;
    QList<const ViewItem*> all(const QString& name) const;
    // Every item of that name with some of it drawn, joined by new lines.
    QString textOf(const QString& name) const;
    // The texts of every drawn item, joined by new lines.
    QString allText() const;
    // Items drawn (partly) outside the window, as "name (type) rect" lines.
    QStringList drawnOutsideWindow() const;
};
