/*
 * Implements the interceptor hooks and list edits. Each QueuedInterceptor hook goes through its
 * own Queue: a call takes a turn, which waits on the previous caller's future and makes its own
 * completer the new tail. A TurnGuard completes that completer once the hook returns, which lets
 * the next caller in.
 */
#include "support/libs/rest/http/http_interceptor.h"

#include <algorithm>

namespace {
// Ends a queue turn however the hook leaves.
struct TurnGuard {
    Completer<void> turn;
    ~TurnGuard() { turn.complete(); }
};
}  // namespace

// The tail starts out completed, so the first take() does not wait.
QueuedInterceptor::Queue::Queue()
    : tail_([] {
          Completer<void> done;
          done.complete();
          return done.future();
      }()) {}

Task<Completer<void>> QueuedInterceptor::Queue::take() {
    Completer<void> mine;
    // The tail is swapped before awaiting, so the next caller queues behind this turn while this
    // one still waits, and turns run in call order.
    auto previous = std::exchange(tail_, mine.future());
    co_await previous;
    co_return mine;
}

Task<RequestStep> QueuedInterceptor::onRequest(RequestOptions options) {
    // The guard is destroyed only after onRequestQueued has been awaited, so the next request
    // waits for this decision.
    TurnGuard guard{co_await requests_.take()};
    co_return co_await onRequestQueued(std::move(options));
}

Task<ResponseStep> QueuedInterceptor::onResponse(HttpResponse response) {
    TurnGuard guard{co_await responses_.take()};
    co_return co_await onResponseQueued(std::move(response));
}

Task<ErrorStep> QueuedInterceptor::onError(HttpError error) {
    TurnGuard guard{co_await errors_.take()};
    co_return co_await onErrorQueued(std::move(error));
}

Task<RequestStep> LambdaInterceptor::onRequest(RequestOptions options) {
    if (!request) co_return RequestStep::next(std::move(options));
    co_return co_await request(std::move(options));
}

Task<ResponseStep> LambdaInterceptor::onResponse(HttpResponse value) {
    if (!response) co_return ResponseStep::next(std::move(value));
    co_return co_await response(std::move(value));
}

Task<ErrorStep> LambdaInterceptor::onError(HttpError value) {
    if (!error) co_return ErrorStep::next(std::move(value));
    co_return co_await error(std::move(value));
}

void InterceptorList::insert(size_t index, Item interceptor) {
    // An index past the end is clamped and so appends; e.g. index 7 on 3 items inserts at position
    // 3.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())),
                  std::move(interceptor));
}

void InterceptorList::insertBefore(const Interceptor* existing, Item interceptor) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [existing](const Item& item) { return item.get() == existing; });
    items_.insert(it, std::move(interceptor));
}

void InterceptorList::remove(const Interceptor* interceptor) {
    // Drops every entry holding that pointer, so one appended twice goes in a single call; an
    // unknown pointer changes nothing.
    std::erase_if(items_, [interceptor](const Item& item) { return item.get() == interceptor; });
}
