/*
 * Holders and decodes add their bytes to two counters shared by all threads, and PixelRoom takes
 * both from the budget.
 */
#include "render/PixelLedger.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<qint64> g_heldTotal{0};
std::atomic<qint64> g_claimed{0};
thread_local PixelClaim* t_claim = nullptr;

} // namespace

void HeldPixels::Set(qint64 bytes) {
    if (bytes == bytes_) return;
    // Adds only the difference, negative when the holder shrinks, so the total stays the holders'
    // sum.
    g_heldTotal.fetch_add(bytes - bytes_, std::memory_order_relaxed);
    bytes_ = bytes;
}

qint64 PixelRoom() {
    const qint64 used = g_heldTotal.load(std::memory_order_relaxed) + g_claimed.load(std::memory_order_relaxed);
    return std::max<qint64>(0, kHeldPixelBudget - used);
}

QSize WithinRoom(QSize size, qint64 room) {
    // With no room left the floor still gives 8388608 pixels, so 8192 x 4096 is scaled by 0.5 to
    // 4096 x 2048.
    const double most = double(std::max(room, kPixelFloor)) / 4;
    const double area = double(size.width()) * size.height();
    if (size.isEmpty() || area <= most) return size;
    const double k = std::sqrt(most / area);
    return QSize(std::max(1, int(size.width() * k)), std::max(1, int(size.height() * k)));
}

PixelClaim::~PixelClaim() {
    g_claimed.fetch_sub(bytes_, std::memory_order_relaxed);
}

void PixelClaim::Add(qint64 bytes) {
    bytes_ += bytes;
    g_claimed.fetch_add(bytes, std::memory_order_relaxed);
}

ClaimScope::ClaimScope(PixelClaim* claim) : previous_(t_claim) {
    t_claim = claim;
}

ClaimScope::~ClaimScope() {
    // Scopes nest: the outer one's claim is back in force.
    t_claim = previous_;
}

void ClaimPixels(PixelClaim& local, qint64 bytes) {
    (t_claim ? *t_claim : local).Add(bytes);
}
