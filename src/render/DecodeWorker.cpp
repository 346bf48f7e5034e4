#include "render/DecodeWorker.h"

#include "render/DecodeCancel.h"
#include "render/JpegDecode.h"
#include "render/PageBands.h"
#include "render/Scaling.h"

#include "common/ThreadPriority.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_running{0};
std::atomic<bool> g_endWaits{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// Counts decode tasks ended (and the end of waits): what a wait for a
// worker blocks on, woken at each change, never a poll.
std::atomic<int> g_ended{0};
static_assert(std::atomic<int>::is_always_lock_free, "changed from a signal handler");

void NoteDecodeEnd() {
    g_ended.fetch_add(1, std::memory_order_release);
    g_ended.notify_all();
}

// The page asked for, the next and the previous one, and the one after: a
// thread each at most; workers let go (kMaxAbandoned) share them.
constexpr int kDecodeThreads = 3;

// A few threads that take decodes from a queue, made as they are first
// needed and then kept, waiting without a cost. A process ending with a
// decode no one wants any more does not wait for it (it ends without joining);
// one ending with none joins them (Stop).
class DecodePool {
public:
    DecodePool(int threads, bool belowTheWindow) : most_(threads), below_(belowTheWindow) {}

    // first: before the tasks queued.
    void Start(std::function<void()> task, bool first = false) {
        std::lock_guard lock(mutex_);
        if (stopping_) return; // the process is ending: nothing more is decoded
        if (first) queue_.push_front(std::move(task));
        else queue_.push_back(std::move(task));
        if (idle_ > 0) wake_.notify_one();
        // Tasks queued faster than the waiting threads wake get a thread of
        // their own while there are fewer than the most.
        if (queue_.size() > std::size_t(idle_) && threads_.size() < std::size_t(most_))
            threads_.emplace_back([this] { Serve(); });
    }

    // The threads end once the queue is empty, and are joined.
    void Stop() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            threads.swap(threads_);
        }
        wake_.notify_all();
        for (std::thread& thread : threads) thread.join();
    }

private:
    void Serve() {
        if (below_) RunBelowTheWindow();
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            --idle_;
            if (queue_.empty()) return; // stopping
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    int idle_ = 0;
    bool stopping_ = false;
    const int most_;
    const bool below_;
};

// Never destroyed: a running decode may outlive main.
DecodePool& Pool() {
    static DecodePool* const pool = new DecodePool(kDecodeThreads, true);
    return *pool;
}
// What the window waits to show is small: it runs at the window's own
// priority, beside the decodes.
DecodePool& PicturePool() {
    static DecodePool* const pool = new DecodePool(1, false);
    return *pool;
}

// Counted among the running decodes from now until it returns and what it
// held is gone.
void RunCounted(DecodePool& pool, std::function<void()> task, bool first) {
    g_running.fetch_add(1, std::memory_order_acq_rel);
    pool.Start(
        [task = std::move(task)]() mutable {
            task();
            task = nullptr; // what it holds goes before it counts as ended
            g_running.fetch_sub(1, std::memory_order_acq_rel);
            NoteDecodeEnd();
        },
        first);
}

} // namespace

bool DecodeSlot(ImageSlot& slot, const PageRequest& request, const DecodeTools& tools) {
    const Page& page = request.page;
    const LoadParams& params = request.steps;
    tools.decodes.fetch_add(1, std::memory_order_relaxed);
    QSize full;
    // A page the fit makes tall is decoded whole only as a coarse stand-in;
    // its bands come later at the fit's size.
    bool tall = false;
    const auto minimum = [&params, &tall](QSize size) {
        tall = !TearsPage(size, params) && HeldAsBands(FittedSize(size, 1, params.fit), params.fit);
        return tall ? CoarseSize(size) : MinimumDecodeSize(size, params);
    };
    const auto draw = [&params](QSize size) { return DrawSize(size, params); };
    // A page the fit shrinks by a nearest or linear resize comes fitted out
    // of its decode: the larger decode is never held beside the page shown.
    QSize fittedAsked;
    const auto fitted = [&params, &tall, &fittedAsked](QSize size) -> Image::DecodeFit {
        const int method = params.fit.resizeMethod;
        if (tall || (method != kNearestResize && method != kLinearResize) || TearsPage(size, params)) return {};
        fittedAsked = FittedSize(size, 1, params.fit);
        return {fittedAsked, method};
    };
    if (!slot.image.Load(page, &tools.pool, minimum, &full, draw, fitted)) {
        EmptySlot(slot, tools.pool);
        return false;
    }
    // Only a JPEG or a PNG read row by row came out coarse: other formats
    // are held whole as before.
    slot.banded = tall && !slot.image.Scalable() && slot.image.Width() < full.width();
    // The status reports the file's size, whatever scale it was decoded at.
    slot.DecodedWidth = full.width();
    slot.DecodedHeight = full.height();
    slot.scalable = slot.image.Scalable();
    const QSize asked = slot.scalable ? DrawSize(full, params) : MinimumDecodeSize(full, params);
    const QSize decoded = slot.image.Size();
    slot.reducedTo = !slot.banded && (decoded.width() < asked.width() || decoded.height() < asked.height())
                         ? decoded
                         : QSize();
    const bool tear = !slot.banded && TearsPage(full, params, slot.scalable);
    slot.TearFactor = tear && TearImage(slot.image, &tools.pool) ? 2 : 1;
    // Held for a later fit; a page that came fitted out of its decode has
    // no larger source to hold, as if it were let go.
    const bool cameFitted = fittedAsked.isValid() && slot.image.Size() == fittedAsked &&
                            fittedAsked != JpegScaledSize(full, MinimumDecodeSize(full, params));
    if (!cameFitted) slot.source.Pixels() = slot.image.Pixels();
    slot.path = page.path;
    slot.book = page.book;
    return true;
}

int LoadFirstDecodable(ImageSlot& slot, const QStringList& paths, const std::shared_ptr<const Book>& book,
                       int position, const LoadParams& params, const DecodeTools& tools) {
    int failed = 0;
    for (int at = position; at >= 0 && at < paths.size() && !DecodeCancelled(); ++at) {
        if (DecodeSlot(slot, {PageIn(book, paths.at(at)), params}, tools)) return failed;
        ++failed;
    }
    EmptySlot(slot, tools.pool);
    return failed;
}

void RunOnDecodePool(std::function<void()> task) {
    RunCounted(Pool(), std::move(task), false);
}

void RunForTheWindow(std::function<void()> task, bool shown) {
    RunCounted(PicturePool(), std::move(task), shown);
}

void AwaitDecodeTask(const std::function<bool()>& done, bool untilEnd) {
    for (;;) {
        const int seen = g_ended.load(std::memory_order_acquire);
        if (done() || (untilEnd && DecodeWaitsEnded())) return;
        g_ended.wait(seen, std::memory_order_acquire);
    }
}

int RunningDecodeTasks() {
    return g_running.load(std::memory_order_acquire);
}

void EndDecodeTaskWaits() {
    g_endWaits.store(true, std::memory_order_relaxed);
    NoteDecodeEnd();
}

void JoinDecodeThreads() {
    Pool().Stop();
    PicturePool().Stop();
}

bool DecodeWaitsEnded() {
    return g_endWaits.load(std::memory_order_relaxed);
}
