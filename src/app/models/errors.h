#pragma once

#include <QString>
#include <exception>
#include <string>

// A request that failed without an error the caller could be given.
class ApiUnknownError : public std::exception {
public:
    explicit ApiUnknownError(QString message);
    const QString& message() const { return message_; }
    // Unknown error: "<message>"
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// The terminal did not confirm the subscribe task.
class FailedSubscribeError : public std::exception {
public:
    const char* what() const noexcept override;
};
