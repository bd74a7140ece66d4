#pragma once

#include <QStringList>

#include "app/error_handlers.h"
#include "app/tools/boot_logger.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"

// The entry point's error handlers as after the boot step "error_handlers", with a logger and the
// boot lines recorded. Undone when it goes (the logger goes with the caller's di.reset()).
class InstalledErrorHandlers {
public:
    InstalledErrorHandlers() {
        registerLogger(false);
        BootLogger::instance().setStdoutWriterForTesting([this](const QByteArray& line) {
            bootLines << QString::fromUtf8(line);
            return true;
        });
        ErrorHandlers::install();
    }
    ~InstalledErrorHandlers() {
        BootLogger::instance().resetForTesting();
        setUnhandledTaskErrorHandler(nullptr);
    }
    InstalledErrorHandlers(const InstalledErrorHandlers&) = delete;
    InstalledErrorHandlers& operator=(const InstalledErrorHandlers&) = delete;

    QStringList loggedLines() const {
        QStringList lines;
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash())
            lines << entry.lines.join(QString());
        return lines;
    }

    QStringList bootLines;
};
