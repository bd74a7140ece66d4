/*
 * Drives the tools behind XSession as child processes and parses what the display writes. start
 * launches Xvfb, reads the display number it prints, then polls xwininfo until the server answers;
 * each later tool call runs a new process with environment() so that it reaches that display, and
 * waits for it with a timeout. grab turns the output of xwd into a QImage through decodeXwd.
 * ViewTree reads the display's JSON view tree, and its lookups skip items with nothing drawn.
 */
#include "x_session.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtEndian>

#include "await.h"

namespace {
// Empty when the tool is not on PATH, which is what missingTools tests.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QRectF rectOf(const QJsonObject& object) {
    return {object.value("x").toDouble(), object.value("y").toDouble(), object.value("w").toDouble(),
            object.value("h").toDouble()};
}

// An X window dump (xwd) of a 24- or 32-bit TrueColor screen.
QImage decodeXwd(const QByteArray& bytes) {
    constexpr int kHeaderFields = 25;
    // Input too short for the 25 big-endian 32-bit header words gives a null image.
    if (bytes.size() < kHeaderFields * 4) return {};
    quint32 header[kHeaderFields];
    for (int i = 0; i < kHeaderFields; ++i) header[i] = qFromBigEndian<quint32>(bytes.constData() + i * 4);
    const quint32 headerSize = header[0], width = header[4], height = header[5], byteOrder = header[7],
                  bitsPerPixel = header[11], bytesPerLine = header[12], colours = header[19];
    // Only 32 bits per pixel are decoded; any other depth, or a zero width or height, gives a null
    // image.
    if (bitsPerPixel != 32 || width == 0 || height == 0) return {};
    // Pixels start after the header and the colour map, whose entries take 12 bytes each. Example:
    // a 100-byte header with 256 colours puts the first row at 100 + 3072 = 3172.
    const qint64 offset = qint64(headerSize) + qint64(colours) * 12;
    // A dump shorter than height rows of bytesPerLine after that offset gives a null image.
    if (bytes.size() < offset + qint64(bytesPerLine) * height) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uchar*>(bytes.constData() + offset + qint64(y) * bytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            // Byte order 0 is read as little-endian and any other value as big-endian; the top
            // byte is dropped and alpha is forced to opaque.
            const quint32 pixel = byteOrder == 0 ? qFromLittleEndian<quint32>(row + x * 4)
                                                 : qFromBigEndian<quint32>(row + x * 4);
            out[x] = 0xff000000u | (pixel & 0x00ffffffu);
        }
    }
    return image;
}
}  // namespace

QStringList XSession::missingTools() {
    QStringList missing;
    for (const char* name : {"Xvfb", "xwininfo", "xdotool", "xwd", "zbarimg"}) {
        if (tool(name).isEmpty()) missing << QString::fromLatin1(name);
    }
    return missing;
}

XSession::~XSession() {
    stop();
}

bool XSession::start(QSize screen, QString* error) {
    screen_ = screen;
    // The server picks a free display and writes its number to standard output. Without -noreset it
    // resets whenever its last client leaves, so a client that checked the server and left would
    // hand the next one a server in the middle of a reset.
    server_.start(tool("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // Fails when the process does not start, or when no line arrives on standard output while
    // spinUntil waits.
    if (!server_.waitForStarted(kEventWaitMs) || !spinUntil([&] { return server_.canReadLine(); })) {
        if (error) *error = QStringLiteral("Xvfb did not start: ") + server_.readAllStandardError();
        return false;
    }
    // The line holds the bare number; a line "5" gives ":5".
    display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine()).trimmed();
    // The number comes once the server listens; a client is served only once it is ready.
    if (!spinUntil([&] { return xwininfo({QStringLiteral("-root")}).has_value(); })) {
        if (error)
            *error =
                QStringLiteral("Xvfb on %1 does not answer: ").arg(display_) + server_.readAllStandardError();
        return false;
    }
    return true;
}

void XSession::stop() {
    // Returns at once when no server runs, so the destructor's call after an explicit stop does
    // nothing.
    if (server_.state() == QProcess::NotRunning) return;
    // Ended with a signal it handles, the server removes its lock and socket (see kiosk_window_e2e_test).
    server_.terminate();
    // Allows up to 30 s for a clean exit, then kills the server and waits up to 3 s more.
    if (!server_.waitForFinished(30000)) {
        server_.kill();
        server_.waitForFinished(3000);
    }
}

QProcessEnvironment XSession::environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DISPLAY"), display_);
    // No session bus on this server: without an address libdbus would try to start one for the
    // display (dbus-launch) and, when that fails, leak its read buffer.
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return base;
}

std::optional<QByteArray> XSession::xwininfo(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(tool("xwininfo"), arguments);
    // A timeout, a crash or a nonzero exit all give nullopt, which is how start's readiness poll
    // reads a server that is not yet serving.
    if (!process.waitForFinished(kEventWaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

bool XSession::xdotool(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(tool("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool XSession::click(QPointF at, int count) {
    // Moves the pointer to the rounded point and waits until it arrives (--sync), then presses
    // button 1 count times, 120 ms apart.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(qRound(at.x())),
                    QString::number(qRound(at.y())), QStringLiteral("click"), QStringLiteral("--repeat"),
                    QString::number(count), QStringLiteral("--delay"), QStringLiteral("120"),
                    QStringLiteral("1")});
}

bool XSession::typeText(const QString& text) {
    // Types with 40 ms between keys.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool XSession::key(const QString& name) {
    return xdotool({QStringLiteral("key"), name});
}

QImage XSession::grab() {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(tool("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    // A timeout or a nonzero exit gives a null image, as does a dump that decodeXwd rejects.
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return {};
    return decodeXwd(process.readAllStandardOutput());
}

QStringList XSession::barcodes(const QString& pngPath) {
    QProcess process;
    // Runs without this session's environment, so it needs no started server.
    process.start(tool("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), pngPath});
    if (!process.waitForFinished(20000)) return {};
    QStringList found;
    // With --raw each barcode prints as one line of text; blank lines are dropped.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) found << line.trimmed();
    }
    return found;
}

std::optional<ViewTree> ViewTree::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // Unreadable JSON or a root that is not an object parses to an empty object, which counts as
    // no tree.
    if (root.isEmpty()) return std::nullopt;
    ViewTree tree;
    // A missing sequence stays -1; a missing opacity reads as 1, and a missing colour gives an
    // invalid QColor, as for items that are not text.
    tree.sequence = root.value("sequence").toInt(-1);
    const QJsonObject window = root.value("window").toObject();
    tree.window = QSize(window.value("w").toInt(), window.value("h").toInt());
    for (const auto& value : root.value("items").toArray()) {
        const QJsonObject item = value.toObject();
        // rect comes from the item's own x, y, w and h, and drawn from its nested "drawn" object.
        tree.items.append({item.value("name").toString(), item.value("type").toString(),
                           item.value("text").toString(), rectOf(item),
                           rectOf(item.value("drawn").toObject()), QColor(item.value("color").toString()),
                           item.value("opacity").toDouble(1)});
    }
    return tree;
}

const ViewItem* ViewTree::find(const QString& name) const {
    for (const auto& item : items) {
        // Only items with some area drawn count, so a name hidden entirely by clipping reads as
        // absent; the first such item in file order wins.
        if (item.name == name && !item.drawn.isEmpty()) return &item;
    }
    return nullptr;
}

QList<const ViewItem*> ViewTree::all(const QString& name) const {
    QList<const ViewItem*> found;
    for (const auto& item : items) {
        if (item.name == name && !item.drawn.isEmpty()) found << &item;
    }
    return found;
}

// Empty when no drawn item has that name.
QString ViewTree::textOf(const QString& name) const {
    QStringList texts;
    for (const ViewItem* item : all(name)) texts << item->text;
    return texts.join(QLatin1Char('\n'));
}

QString ViewTree::allText() const {
    QStringList texts;
    for (const auto& item : items) {
        if (!item.drawn.isEmpty() && !item.text.isEmpty()) texts << item.text;
    }
    return texts.join(QLatin1Char('\n'));
}

QStringList ViewTree::drawnOutsideWindow() const {
    // Half a pixel of rounding either way.
    const QRectF bounds = QRectF(QPointF(0, 0), QSizeF(window)).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList outside;
    for (const auto& item : items) {
        // Items with nothing drawn are never listed, however far off they lie.
        if (item.drawn.isEmpty() || bounds.contains(item.drawn)) continue;
        outside << QStringLiteral("%1 (%2) %3,%4 %5x%6")
                       .arg(item.name, item.type)
                       .arg(item.drawn.x())
                       .arg(item.drawn.y())
                       .arg(item.drawn.width())
                       .arg(item.drawn.height());
    }
    return outside;
}
