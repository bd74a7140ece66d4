#pragma once

#include <QJsonObject>
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcCrashReporting)

struct CrashReportingOptions {
    QString dsn;  // where events go; empty keeps nothing
    bool debug = false;
    double sampleRate = 1.0;
    double tracesSampleRate = 1.0;
};

// Crash and error reporting. Callers hand in texts that are already free of secrets.
class CrashReporting {
public:
    virtual ~CrashReporting() = default;

    // Prepares the client, then calls `appRunner` once it is ready.
    virtual void init(const CrashReportingOptions& options, std::function<void()> appRunner) = 0;
    virtual void captureException(const QString& type, const QString& message, const QString& stack) = 0;
    virtual void captureEvent(const QString& message, const QJsonObject& extra = {}) = 0;
    virtual void addBreadcrumb(const QString& category, const QString& message) = 0;
    // Navigation observer: a route became the top one.
    void onRouteShown(const QString& routeName) { addBreadcrumb(QStringLiteral("navigation"), routeName); }

    static CrashReporting& instance();
    // Replaces the process client (tests); nullptr restores the real one.
    static void setInstance(CrashReporting* client);
};

// Sends each event as one JSON document by HTTP POST to the DSN address.
class HttpCrashReporting : public CrashReporting {
public:
    HttpCrashReporting();
    ~HttpCrashReporting() override;
    void init(const CrashReportingOptions& options, std::function<void()> appRunner) override;
    void captureException(const QString& type, const QString& message, const QString& stack) override;
    void captureEvent(const QString& message, const QJsonObject& extra) override;
    void addBreadcrumb(const QString& category, const QString& message) override;

private:
    void send(QJsonObject event);
    struct Private;
    std::unique_ptr<Private> d_;
};
