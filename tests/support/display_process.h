#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/libs/json_models/json_serializable_model.h"

class FakeBackEnd;

// The real display binary, offscreen, in a home of its own: its own terminal id in the preferences,
// pointed at a fake back end by its settings file, paired by its command line, its log written to
// the log file (the stored log-to-file switch) and followed by the test.
class DisplayProcess {
public:
    explicit DisplayProcess(QString ownId);
    ~DisplayProcess();  // kills the process
    DisplayProcess(const DisplayProcess&) = delete;
    DisplayProcess& operator=(const DisplayProcess&) = delete;

    // Writes the settings (the back end's address and password) and the preferences.
    bool prepare(const FakeBackEnd& backEnd, const QString& password);
    // Starts it with a pairing payload for the point of sale "pos-1".
    bool start();
    bool running() const { return process_.state() == QProcess::Running; }
    const QString& ownId() const { return ownId_; }
    QString queue() const { return ownId_ + QStringLiteral("-lumeno-app"); }

    // The log lines written so far (read from the file as it grows; the file's own trimming is
    // followed, so no line is counted twice).
    const QStringList& logLines();
    // Index of the next line to come: lines from a mark on are those logged after it.
    int mark() { return logLines().size(); }
    int countSince(int from, const QString& text);
    // Waits until a line holding `text` is logged at or after `from`; its index, or -1.
    int waitForLine(int from, const QString& text, int limitMs);
    // The process's own output and the tail of its log, for failure messages.
    QString diagnostics();

    // A "create_task" with an app context for "pos-1" whose order is open (the main view), created now.
    QByteArray contextMessage(const QString& orderId) const;

private:
    QTemporaryDir home_;
    QString ownId_;
    QString settingsPath_;
    QProcess process_;
    QByteArray output_;
    QStringList lines_;
};
