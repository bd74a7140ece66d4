/*
 * Holds one process-wide handler for errors of tasks nobody awaits; with none installed,
 * reportUnhandledTaskError writes the error's text as a Qt warning.
 */
#include "support/utils/async.h"

#include <QDebug>

namespace {
std::function<void(std::exception_ptr)>& unhandledHandler() {
    static std::function<void(std::exception_ptr)> handler;
    return handler;
}
}  // namespace

void setUnhandledTaskErrorHandler(std::function<void(std::exception_ptr)> handler) {
    unhandledHandler() = std::move(handler);
}

void reportUnhandledTaskError(std::exception_ptr error) {
    if (auto& handler = unhandledHandler()) {
        handler(error);
    } else {
        qWarning().noquote() << "Unhandled task error:" << errorText(error);
    }
}
