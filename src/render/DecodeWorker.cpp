#include "render/DecodeWorker.h"

#include "render/DecodeCancel.h"

#include <QThreadPool>

namespace {

std::atomic<int> g_running{0};
std::atomic<bool> g_endWaits{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// The page asked for, the next and the previous one, and the one after: a
// thread each at most; workers let go (kMaxAbandoned) share them.
constexpr int kDecodeThreads = 3;

QThreadPool& Pool() {
    // Never destroyed: the end of the process does not wait for a decode no
    // one wants any more.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(kDecodeThreads);
        return made;
    }();
    return *pool;
}

} // namespace

bool DecodeSlot(ImageSlot& slot, const QString& path, const LoadParams& params,
                const DecodeTools& tools) {
    tools.decodes.fetch_add(1, std::memory_order_relaxed);
    QSize full;
    const auto minimum = [&params](QSize size) { return MinimumDecodeSize(size, params); };
    if (!slot.image.Load(path, &tools.pool, minimum, &full)) {
        EmptySlot(slot, tools.pool);
        return false;
    }
    // The status reports the file's size, whatever scale it was decoded at.
    slot.DecodedWidth = full.width();
    slot.DecodedHeight = full.height();
    const QSize asked = MinimumDecodeSize(full, params), decoded = slot.image.Size();
    slot.reducedTo =
        decoded.width() < asked.width() || decoded.height() < asked.height() ? decoded : QSize();
    const bool tear = TearsPage(full, params);
    slot.TearFactor = tear && TearImage(slot.image, &tools.pool) ? 2 : 1;
    slot.source.Pixels() = slot.image.Pixels(); // held for a later fit
    slot.path = path;
    return true;
}

int LoadFirstDecodable(ImageSlot& slot, const QStringList& paths, int position,
                       const LoadParams& params, const DecodeTools& tools) {
    int failed = 0;
    for (int at = position; at >= 0 && at < paths.size() && !DecodeCancelled(); ++at) {
        if (DecodeSlot(slot, paths.at(at), params, tools)) return failed;
        ++failed;
    }
    EmptySlot(slot, tools.pool);
    return failed;
}

void RunOnDecodePool(std::function<void()> task) {
    g_running.fetch_add(1, std::memory_order_acq_rel);
    Pool().start([task = std::move(task)]() mutable {
        task();
        task = nullptr; // what it holds goes before it counts as ended
        g_running.fetch_sub(1, std::memory_order_acq_rel);
    });
}

int RunningDecodeTasks() {
    return g_running.load(std::memory_order_acquire);
}

void EndDecodeTaskWaits() {
    g_endWaits.store(true, std::memory_order_relaxed);
}

bool DecodeWaitsEnded() {
    return g_endWaits.load(std::memory_order_relaxed);
}
