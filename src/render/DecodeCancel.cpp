/*
 * Holds a per-thread pointer to a cancel flag, which nested scopes swap and then restore.
 */
#include "render/DecodeCancel.h"

namespace {
thread_local const std::atomic<bool>* t_cancel = nullptr;
} // namespace

bool DecodeCancelled() {
    // A null pointer, as outside any scope, reads as not cancelled.
    return t_cancel && t_cancel->load(std::memory_order_relaxed);
}

CancelScope::CancelScope(const std::atomic<bool>* flag) : previous_(t_cancel) {
    t_cancel = flag;
}

CancelScope::~CancelScope() {
    t_cancel = previous_;
}
