#include "imagelist/OpenAhead.h"

#include <chrono>
#include <utility>

namespace {

// How often the waiting thread looks at where a long search is; the search
// itself reports at most every SearchProgress::everyMs.
constexpr auto kLookEvery = std::chrono::milliseconds(10);

} // namespace

void OpenAhead::Start(const FolderWalk& walk, const QString& path) {
    Drop();
    auto where = std::make_shared<Whereabouts>();
    FolderWalk copy = walk;
    SearchProgress progress = walk.Progress();
    progress.report = [where](const QString& folder) {
        const std::lock_guard<std::mutex> hold(where->lock);
        where->folder = folder;
        where->fresh = true;
    };
    copy.SetSearchProgress(std::move(progress));
    path_ = path;
    where_ = std::move(where);
    result_ = std::async(std::launch::async, [copy = std::move(copy), path]() mutable {
        const ListChange change = copy.OpenPath(path);
        return Opened{std::move(copy), change};
    });
}

ListChange OpenAhead::TakeInto(FolderWalk& walk) {
    const SearchProgress progress = walk.Progress();
    while (result_.wait_for(kLookEvery) != std::future_status::ready) {
        QString folder;
        {
            const std::lock_guard<std::mutex> hold(where_->lock);
            if (!std::exchange(where_->fresh, false)) continue;
            folder = where_->folder;
        }
        if (progress.report) progress.report(folder);
    }
    Opened opened = result_.get();
    walk = std::move(opened.walk);
    walk.SetSearchProgress(progress);
    where_.reset();
    path_.clear();
    return opened.change;
}

void OpenAhead::Drop() {
    if (result_.valid()) result_.wait();
    result_ = {};
    where_.reset();
    path_.clear();
}
