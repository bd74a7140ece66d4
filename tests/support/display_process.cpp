/*
 * Drives one real display process from a test: prepare() writes the preferences and settings files
 * into the private temporary home, and start() launches the binary offscreen with the settings
 * path in its environment, so prepare() must come first. The log-reading methods follow the log
 * file the display writes inside that home. logLines() builds up lines_ across calls, so indices
 * from mark() and waitForLine() stay valid while the file drops old rows. countSince(),
 * waitForLine() and diagnostics() all refresh through it.
 */
#include "display_process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "await.h"
#include "context_task.h"
#include "display_environment.h"
#include "display_home.h"
#include "json_fixture.h"
#include "peers/fake_back_end.h"
#include "test_paths.h"

DisplayProcess::DisplayProcess(QString ownId) : ownId_(std::move(ownId)) {}

// The child is killed and waited for here, before the members are destroyed; home_ is declared
// first, so it is removed last.
DisplayProcess::~DisplayProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool DisplayProcess::prepare(const FakeBackEnd& backEnd, const QString& password) {
    if (!home_.isValid()) return false;
    // Turning on the cached-logs-in-file switch makes the display write Documents/app_logs.txt,
    // which logLines() reads.
    const Json preferences{{"ServiceTerminals.keyTerminalId", ownId_.toStdString()},
                           {"ServiceDebug.keyCachedLogsInFile", true}};
    settingsPath_ = home_.filePath(QStringLiteral("settings.json"));
    const Json settings{{"auth_base_url", backEnd.baseUrl().toStdString()},
                        {"payloads_base_url", backEnd.baseUrl().toStdString()},
                        {"terminals_base_url", backEnd.baseUrl().toStdString()},
                        {"auth_password", password.toStdString()},
                        {"fallback_settings_pin", "1111"}};
    // The && stops early: if the preferences cannot be written, no settings file is written
    // either.
    return writePrivateFile(home_.filePath(QStringLiteral("data/lumeno/lumeno-display/preferences.json")),
                            QByteArray::fromStdString(preferences.dump())) &&
           writePrivateFile(settingsPath_, QByteArray::fromStdString(settings.dump()));
}

bool DisplayProcess::start() {
    auto env = displayEnvironment(home_);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUMENO_DISPLAY_SETTINGS", settingsPath_);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The pairing payload is serialized JSON passed as the only command-line argument.
    process_.start(displayBinary(), {QString::fromStdString(pairingPayloadOfPos1().dump())});
    // This only confirms the process launched, not that the display is ready; tests wait on log
    // lines for that.
    return process_.waitForStarted(10000);
}

const QStringList& DisplayProcess::logLines() {
    QFile file(home_.filePath(QStringLiteral("Documents/app_logs.txt")));
    if (!file.open(QIODevice::ReadOnly)) return lines_;
    QByteArray bytes = file.readAll();
    // A line still being written is read next time.
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    QStringList now = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives ["a", "b", ""], so the trailing empty entry is dropped; empty input
    // gives [""] and ends up empty.
    if (!now.isEmpty()) now.removeLast();
    // The file keeps only its latest rows: continue after the last line already taken.
    qsizetype from = 0;
    if (!lines_.isEmpty()) {
        // Lines are matched by text. If the last taken line's text repeats, the latest copy wins.
        // If it has been trimmed out of the file, everything now in the file is appended.
        const qsizetype at = now.lastIndexOf(lines_.last());
        from = at < 0 ? 0 : at + 1;
    }
    for (qsizetype i = from; i < now.size(); ++i) lines_.append(now[i]);
    return lines_;
}

int DisplayProcess::countSince(int from, const QString& text) {
    const QStringList& lines = logLines();
    int count = 0;
    // `from` indexes the accumulated list, usually a value from mark(), so lines logged before
    // that mark are not counted.
    for (qsizetype i = from; i < lines.size(); ++i) count += lines[i].contains(text) ? 1 : 0;
    return count;
}

int DisplayProcess::waitForLine(int from, const QString& text, int limitMs) {
    int found = -1;
    // Each pass rereads the file; the result is an index into the accumulated list, or -1 when
    // limitMs passes first.
    spinUntil(
        [&] {
            const QStringList& lines = logLines();
            for (qsizetype i = from; i < lines.size(); ++i) {
                if (lines[i].contains(text)) {
                    found = static_cast<int>(i);
                    return true;
                }
            }
            return false;
        },
        limitMs);
    return found;
}

QString DisplayProcess::diagnostics() {
    // readAll() empties the process buffer, so output is kept in output_ across calls; only its
    // last 3000 bytes and the last 60 log lines are shown.
    output_ += process_.readAll();
    return QStringLiteral("--- output:\n") + QString::fromUtf8(output_.right(3000)) +
           QStringLiteral("\n--- log:\n") +
           logLines().mid(std::max<qsizetype>(0, lines_.size() - 60)).join('\n');
}

QByteArray DisplayProcess::contextMessage(const QString& orderId) const {
    Json context = jsonFixture("context_small");
    context["terminalId"] = "pos-1";
    context["order"]["id"] = orderId.toStdString();
    // The task is addressed to this display's own terminal id, for the "pos-1" context set above.
    return contextTaskMessage(ownId_, std::move(context));
}
