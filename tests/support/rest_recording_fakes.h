/*
 * Test doubles for the request layer's UI and log; each records what it is asked in public lists
 * that the test reads afterwards. RecordingRequestUi registers the progress and toast recorders in
 * di on construction and unregisters them on destruction, so it must outlive the requests it
 * observes. RecordingRestLog installs and removes the RestLog sink the same way.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "support/app/di.h"
#include "support/libs/rest/request_ui.h"
#include "support/libs/rest/rest_log.h"

// Records what the request wrapper asks of the progress overlay.
class RecordingProgress : public RequestProgress {
public:
    struct Shown {
        QString key;
        bool isCancelable;
        // Kept so a test can call it to act as a user cancelling.
        std::function<void()> onCancel;
    };
    QString show(bool isCancelable, std::function<void()> onCancel) override {
        // Keys are numbered from 1 in show order, so the first show gives "progress-1" and hidden
        // keys can be matched to entries in shown.
        const QString key = QStringLiteral("progress-%1").arg(shown.size() + 1);
        shown.push_back({key, isCancelable, std::move(onCancel)});
        return key;
    }
    void hide(const QString& key) override { hidden.append(key); }

    std::vector<Shown> shown;
    QStringList hidden;
};

class RecordingToasts : public RequestToasts {
public:
    void showError(const QString& text) override { errors.append(text); }
    QStringList errors;
};

// Collects the request layer's log lines as "<tag> <message>", errors marked "[E] ".
class RecordingRestLog {
public:
    RecordingRestLog() {
        RestLog::setSink([this](RestLog::Level level, const QString& tag, const QString& message) {
            lines.append((level == RestLog::Level::error ? QStringLiteral("[E] ") : QString()) + tag +
                         QLatin1Char(' ') + message);
        });
    }
    // Clearing the sink stops RestLog from calling back into this destroyed object.
    ~RecordingRestLog() { RestLog::setSink(nullptr); }
    QStringList lines;
};

// Registers the recording overlay and toasts in `di` for one test.
struct RecordingRequestUi {
    RecordingRequestUi() {
        di.registerSingleton<RequestProgress>(progress);
        di.registerSingleton<RequestToasts>(toasts);
    }
    ~RecordingRequestUi() {
        di.unregister<RequestProgress>();
        di.unregister<RequestToasts>();
    }
    // The test holds the same shared instances that di hands out, so it can read what was
    // recorded.
    std::shared_ptr<RecordingProgress> progress = std::make_shared<RecordingProgress>();
    std::shared_ptr<RecordingToasts> toasts = std::make_shared<RecordingToasts>();
};
