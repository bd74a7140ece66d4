#include "app/error_handlers.h"

#include <QDebug>

#include "app/tools/boot_logger.h"
#include "support/libs/logger/logger.h"
#include "support/utils/async.h"
#include "support/utils/stack_trace.h"

namespace {
bool handlersInstalled = false;

void report(const char* bootPrefix, std::exception_ptr error) {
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

bool LumenoApplication::notify(QObject* receiver, QEvent* event) {
    if (!handlersInstalled) return QGuiApplication::notify(receiver, event);
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        ErrorHandlers::onToolkitError(std::current_exception());
        return false;
    }
}
