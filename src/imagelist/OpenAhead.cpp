/*
 * Opens a path on a worker thread, on a copy of the caller's walk, so that the caller's list stays
 * untouched until the result is taken. Start launches the search, and TakeInto waits for it and
 * moves the finished walk over the caller's. Between them, the folder being searched passes
 * through one shared record under its lock. TakeInto needs a Start before it, since it reads that
 * record at once.
 */
#include "imagelist/OpenAhead.h"

#include <utility>

namespace {

// Tells the waiting thread the worker is done, however it leaves.
template <typename Where>
struct DoneOnExit {
    Where& where;
    ~DoneOnExit() {
        {
            // Set under the lock, so that a waiter between its test and its sleep cannot miss the
            // wake-up.
            const std::lock_guard<std::mutex> hold(where.lock);
            where.done = true;
        }
        where.changed.notify_all();
    }
};

} // namespace

void OpenAhead::Start(const FolderWalk& walk, const QString& path, Redirect redirect) {
    Drop();
    auto where = std::make_shared<Whereabouts>();
    FolderWalk copy = walk;
    SearchProgress progress = walk.Progress();
    // Runs on the worker: it only leaves the folder name, and a newer one overwrites one not yet
    // read.
    progress.report = [where](const QString& folder) {
        {
            const std::lock_guard<std::mutex> hold(where->lock);
            where->folder = folder;
            where->fresh = true;
        }
        where->changed.notify_all();
    };
    copy.SetSearchProgress(std::move(progress));
    path_ = path;
    where_ = where;
    result_ = std::async(std::launch::async,
                         [copy = std::move(copy), path, where = std::move(where),
                          redirect = std::move(redirect)]() mutable {
                             const DoneOnExit<Whereabouts> done{*where};
                             if (redirect) {
                                 if (const auto page = redirect(path)) {
                                     const ListChange change = copy.OpenPath(page->first);
                                     // A page that is gone: the path as it was given.
                                     if (change == ListChange::Reload)
                                         return Opened{std::move(copy), change, page->second};
                                 }
                             }
                             const ListChange change = copy.OpenPath(path);
                             return Opened{std::move(copy), change, std::nullopt};
                         });
}

ListChange OpenAhead::TakeInto(FolderWalk& walk, std::optional<int>* storedUnits) {
    const SearchProgress progress = walk.Progress();
    std::unique_lock<std::mutex> hold(where_->lock);
    for (;;) {
        where_->changed.wait(hold, [this] { return where_->fresh || where_->done; });
        // fresh is tested before done, so a folder left just before the end is still reported.
        if (!std::exchange(where_->fresh, false)) break; // done
        const QString folder = where_->folder;
        // The caller's report runs unlocked, so the worker is not held up by it.
        hold.unlock();
        if (progress.report) progress.report(folder);
        hold.lock();
    }
    hold.unlock();
    Opened opened = result_.get();
    walk = std::move(opened.walk);
    // The walk moved in still carries the worker's report; the caller's goes back.
    walk.SetSearchProgress(progress);
    if (storedUnits) *storedUnits = opened.storedUnits;
    where_.reset();
    path_.clear();
    return opened.change;
}

void OpenAhead::Drop() {
    // The search is not cancelled, so this blocks until it ends; a result already taken is no
    // longer valid and is skipped.
    if (result_.valid()) result_.wait();
    result_ = {};
    where_.reset();
    path_.clear();
}
