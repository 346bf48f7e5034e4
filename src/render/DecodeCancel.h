#pragma once

#include <atomic>

// A decode on a worker stops early once its page is no longer wanted: the
// row loops ask at every row, and a stopped decode is no page.
bool DecodeCancelled();

// While it lives, DecodeCancelled() on this thread reads flag.
class CancelScope {
public:
    explicit CancelScope(const std::atomic<bool>* flag);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

private:
    const std::atomic<bool>* previous_;
};
