#pragma once

#include <QStringList>

#include "platform/crash_reporting.h"

// Records what the system reports; installs itself as the process client while it lives.
class RecordingCrashReporting : public CrashReporting {
public:
    RecordingCrashReporting() { CrashReporting::setInstance(this); }
    ~RecordingCrashReporting() override { CrashReporting::setInstance(nullptr); }

    void init(const CrashReportingOptions& options, std::function<void()> appRunner) override {
        initOptions = options;
        pendingRunner = std::move(appRunner);
        if (readyAtOnce && pendingRunner) pendingRunner();
    }
    void captureException(const QString& type, const QString& message, const QString&) override {
        exceptions << type + QStringLiteral(": ") + message;
    }
    void captureEvent(const QString& message, const QJsonObject&) override { events << message; }
    void addBreadcrumb(const QString& category, const QString& message) override {
        breadcrumbs << category + QStringLiteral(": ") + message;
    }

    bool readyAtOnce = true;  // false: the test calls pendingRunner itself, late or never
    CrashReportingOptions initOptions;
    std::function<void()> pendingRunner;
    QStringList exceptions, events, breadcrumbs;
};
