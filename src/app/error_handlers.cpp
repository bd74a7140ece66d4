/*
 * Funnels errors into the logs. install sets a flag and hooks the handler for unawaited task
 * errors. LumenoApplication catches exceptions escaping event dispatch, but only once that flag is
 * set. watchEngine takes over the QML engine's output: it prints each report itself and forwards
 * the serious ones as a single QmlError. Both paths end in report, which writes the error with a
 * stack trace to the logger and to the boot log.
 */
#include "app/error_handlers.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQmlError>

#include "app/tools/boot_logger.h"
#include "support/libs/logger/logger.h"
#include "support/utils/async.h"
#include "support/utils/stack_trace.h"

namespace {
bool handlersInstalled = false;

std::string joined(const QList<QQmlError>& errors) {
    QStringList lines;
    for (const QQmlError& error : errors) lines << error.toString();
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The engine's own presentation of one report, which it leaves to us once it is watched.
void print(const QQmlError& error) {
    const QByteArray file = error.url().toString().toUtf8();
    // The category is "qml", and the file and line come from the error itself, not from this
    // function.
    const QMessageLogContext context(file.constData(), error.line(), nullptr, "qml");
    // A fatal message would abort: the handler decides what an error does.
    const QtMsgType type = error.messageType() == QtFatalMsg ? QtCriticalMsg : error.messageType();
    qt_message_output(type, context, error.toString());
}

void report(const char* bootPrefix, std::exception_ptr error) {
    // The same text goes to the regular log and, prefixed, to the boot log.
    const QString text = errorText(error) + QLatin1Char('\n') + stackTraceText();
    logWithoutCaller(LogLevel::error, QStringLiteral("Unhandled error: ") + text);
    BootLogger::instance().log(QLatin1String(bootPrefix) + text);
}
}  // namespace

void ErrorHandlers::install() {
    handlersInstalled = true;
    setUnhandledTaskErrorHandler(&ErrorHandlers::onPlatformError);
}

bool ErrorHandlers::installed() {
    return handlersInstalled;
}

void ErrorHandlers::onToolkitError(std::exception_ptr error) {
    qWarning().noquote() << "Error in the user interface:" << errorText(error);  // the toolkit's own print
    report("ToolkitError: ", error);
}

void ErrorHandlers::onPlatformError(std::exception_ptr error) {
    report("PlatformError: ", error);
}

void ErrorHandlers::watchEngine(QQmlEngine* engine) {
    // Switching this off keeps each report from being printed twice; print below takes the
    // engine's place.
    engine->setOutputWarningsToStandardError(false);
    QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError>& warnings) {
        QList<QQmlError> errors;
        for (const QQmlError& warning : warnings) {
            print(warning);
            // Debug and info messages are printed only; every other type is collected for the
            // handler.
            if (warning.messageType() != QtDebugMsg && warning.messageType() != QtInfoMsg) errors << warning;
        }
        // Before install, engine errors are printed but not reported.
        if (handlersInstalled && !errors.isEmpty())
            report("ToolkitError: ", std::make_exception_ptr(QmlError(errors)));
    });
}

QmlError::QmlError(const QList<QQmlError>& errors) : std::runtime_error(joined(errors)) {}

bool LumenoApplication::notify(QObject* receiver, QEvent* event) {
    // Until install, exceptions propagate as in the base class.
    if (!handlersInstalled) return QGuiApplication::notify(receiver, event);
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        ErrorHandlers::onToolkitError(std::current_exception());
        // Returns false, so the event is treated as not handled.
        return false;
    }
}
