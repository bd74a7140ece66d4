#pragma once

#include <memory>

// Whether an object is still there, for the callbacks and coroutines that may run after it is gone.
// The object holds a Lifetime as its last member, so it ends before the others; whatever runs later
// keeps a guard and checks it before touching the object. A destructor whose own work may resume such
// callbacks ends the Lifetime first.
class Lifetime {
public:
    class Guard {
    public:
        // False once the Lifetime has ended.
        explicit operator bool() const { return !token_.expired(); }

    private:
        friend class Lifetime;
        explicit Guard(std::weak_ptr<const bool> token) : token_(std::move(token)) {}
        std::weak_ptr<const bool> token_;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Guard guard() const { return Guard(token_); }

    // Every guard turns false now rather than when this member is destroyed.
    void end() { token_.reset(); }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};
