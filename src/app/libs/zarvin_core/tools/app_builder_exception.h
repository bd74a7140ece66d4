#pragma once

#include <QString>
#include <exception>
#include <string>

// An error of the configuration tools: a message, its cause (an error or a text) and a stack trace.
class AppBuilderException : public std::exception {
public:
    AppBuilderException(QString message, std::exception_ptr cause, QString stack);
    AppBuilderException(QString message, QString cause, QString stack);

    const QString& message() const { return message_; }
    // The cause's own error, or null when the cause is a text.
    const std::exception_ptr& causeError() const { return causeError_; }
    const QString& causeText() const { return causeText_; }
    const QString& stack() const { return stack_; }
    // The framed text: "[ZARVIN SDK]", the message and the cause between lines of "!".
    QString text() const { return QString::fromStdString(what_); }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    void compose();

    QString message_;
    std::exception_ptr causeError_;
    QString causeText_;
    QString stack_;
    std::string what_;
};
