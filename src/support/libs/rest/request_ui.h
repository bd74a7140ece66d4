#pragma once

#include <QString>
#include <functional>

// What the request wrapper needs of the progress overlay; looked up in `di`.
class RequestProgress {
public:
    virtual ~RequestProgress() = default;
    // Shows the overlay for one more request and returns that request's key at once.
    virtual QString show(bool isCancelable, std::function<void()> onCancel) = 0;
    // Drops the request of `key`; the overlay goes a moment later when no request is left.
    virtual void hide(const QString& key) = 0;
};

// What the request wrapper needs of the toasts; looked up in `di`.
class RequestToasts {
public:
    virtual ~RequestToasts() = default;
    virtual void showError(const QString& text) = 0;
};
