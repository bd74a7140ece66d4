#pragma once

#include <QGuiApplication>
#include <exception>

// The two global error handlers: errors that reach the UI toolkit's event dispatch, and errors of
// tasks nobody awaits. Both log and go on.
namespace ErrorHandlers {
void install();
bool installed();
void onToolkitError(std::exception_ptr error);
void onPlatformError(std::exception_ptr error);
}  // namespace ErrorHandlers

// The application object: its event dispatch hands escaping errors to the toolkit handler.
class LumenoApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
