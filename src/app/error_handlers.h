#pragma once

#include <QGuiApplication>
#include <QList>
#include <exception>
#include <stdexcept>

class QQmlEngine;
class QQmlError;

// What the QML engine reported, as one error: each of its lines is "file:line:column: text".
class QmlError : public std::runtime_error {
public:
    explicit QmlError(const QList<QQmlError>& errors);
};

// The two global error handlers: errors that reach the UI toolkit's event dispatch, and errors of
// tasks nobody awaits. Both log and go on.
namespace ErrorHandlers {
void install();
bool installed();
void onToolkitError(std::exception_ptr error);
void onPlatformError(std::exception_ptr error);
// The engine's reports (script errors in views, components that fail to load or to be made, its
// warnings) reach the toolkit handler, each after the engine's own print.
void watchEngine(QQmlEngine* engine);
}  // namespace ErrorHandlers

// The application object: its event dispatch hands escaping errors to the toolkit handler.
class LumenoApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
