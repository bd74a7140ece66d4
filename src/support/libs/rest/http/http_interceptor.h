#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "support/libs/rest/http/http_types.h"
#include "support/utils/async.h"

// What an interceptor hook decided: pass the value on to the next interceptor, answer the request
// with a response, or fail it with an error.
template <class T>
class InterceptorStep {
public:
    static InterceptorStep next(T value) { return InterceptorStep(Next{std::move(value)}); }
    static InterceptorStep resolve(HttpResponse response) { return InterceptorStep(std::move(response)); }
    static InterceptorStep reject(HttpError error) { return InterceptorStep(std::move(error)); }

    bool isNext() const { return std::holds_alternative<Next>(outcome_); }
    bool isResolve() const { return std::holds_alternative<HttpResponse>(outcome_); }
    bool isReject() const { return std::holds_alternative<HttpError>(outcome_); }
    T& value() { return std::get<Next>(outcome_).value; }
    HttpResponse& response() { return std::get<HttpResponse>(outcome_); }
    HttpError& error() { return std::get<HttpError>(outcome_); }

private:
    struct Next {
        T value;
    };
    template <class V>
    explicit InterceptorStep(V outcome) : outcome_(std::move(outcome)) {}
    std::variant<Next, HttpResponse, HttpError> outcome_;
};

using RequestStep = InterceptorStep<RequestOptions>;
using ResponseStep = InterceptorStep<HttpResponse>;
using ErrorStep = InterceptorStep<HttpError>;

// One link of a client's chain. Requests pass the interceptors in list order before they are sent;
// responses and errors pass them in the same order after.
//   onRequest:  next(options) goes on; resolve(response) skips the sending and goes to the response
//               hooks; reject(error) goes to the error hooks.
//   onResponse: next(response) goes on; resolve(response) ends the chain; reject(error) goes to the
//               error hooks.
//   onError:    next(error) goes on; resolve(response) ends the call with that response;
//               reject(error) ends the call with that error.
class Interceptor {
public:
    virtual ~Interceptor() = default;
    virtual Task<RequestStep> onRequest(RequestOptions options) {
        co_return RequestStep::next(std::move(options));
    }
    virtual Task<ResponseStep> onResponse(HttpResponse response) {
        co_return ResponseStep::next(std::move(response));
    }
    virtual Task<ErrorStep> onError(HttpError error) { co_return ErrorStep::next(std::move(error)); }
};

// An interceptor whose hooks each handle one call at a time, in arrival order: a later call waits
// until the earlier one has been decided (a token renewal that later failures should not repeat).
class QueuedInterceptor : public Interceptor {
public:
    Task<RequestStep> onRequest(RequestOptions options) final;
    Task<ResponseStep> onResponse(HttpResponse response) final;
    Task<ErrorStep> onError(HttpError error) final;

protected:
    virtual Task<RequestStep> onRequestQueued(RequestOptions options) {
        co_return RequestStep::next(std::move(options));
    }
    virtual Task<ResponseStep> onResponseQueued(HttpResponse response) {
        co_return ResponseStep::next(std::move(response));
    }
    virtual Task<ErrorStep> onErrorQueued(HttpError error) { co_return ErrorStep::next(std::move(error)); }

private:
    // One serial queue per hook.
    class Queue {
    public:
        Queue();
        // Awaits every earlier turn, then returns the completer that ends this one.
        Task<Completer<void>> take();

    private:
        Future<void> tail_;
    };
    Queue requests_;
    Queue responses_;
    Queue errors_;
};

// An interceptor made of plain functions (any of them may be left out).
class LambdaInterceptor : public Interceptor {
public:
    std::function<Task<RequestStep>(RequestOptions)> request;
    std::function<Task<ResponseStep>(HttpResponse)> response;
    std::function<Task<ErrorStep>(HttpError)> error;

    Task<RequestStep> onRequest(RequestOptions options) override;
    Task<ResponseStep> onResponse(HttpResponse value) override;
    Task<ErrorStep> onError(HttpError value) override;
};

// The ordered interceptors of one client.
class InterceptorList {
public:
    using Item = std::shared_ptr<Interceptor>;

    void append(Item interceptor) { items_.push_back(std::move(interceptor)); }
    void insert(size_t index, Item interceptor);
    // Inserts before `existing`; appends when `existing` is not in the list.
    void insertBefore(const Interceptor* existing, Item interceptor);
    void remove(const Interceptor* interceptor);
    size_t size() const { return items_.size(); }
    const Item& at(size_t index) const { return items_.at(index); }
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};
