#pragma once

#include "imagelist/FolderWalk.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// Opens a path on a worker, with a copy of a walk, so that a folder is listed
// while the window is still being built. A long search only notes where it
// is; the thread that takes the result tells the window.
class OpenAhead {
public:
    OpenAhead() = default;
    ~OpenAhead() { Drop(); }
    OpenAhead(const OpenAhead&) = delete;
    OpenAhead& operator=(const OpenAhead&) = delete;

    // Where to open a path instead, asked on the worker: a page and the
    // offset (window units) to show it at, or nothing.
    using Redirect = std::function<std::optional<std::pair<QString, int>>(const QString&)>;
    // Starts walk.OpenPath(path) on a copy of walk (or of the page redirect
    // names); the search keeps walk's report delays.
    void Start(const FolderWalk& walk, const QString& path, Redirect redirect = {});
    // Whether a result for path is pending.
    bool IsFor(const QString& path) const { return result_.valid() && path_ == path; }
    // Waits for the result and moves it into walk, whose search reporter
    // stays. While waiting, each folder a long search noted goes to that
    // reporter, on this thread.
    // storedUnits: the offset the redirect gave, when it gave one.
    ListChange TakeInto(FolderWalk& walk, std::optional<int>* storedUnits = nullptr);
    // Waits for a pending result and forgets it.
    void Drop();

private:
    struct Opened {
        FolderWalk walk;
        ListChange change = ListChange::Unchanged;
        std::optional<int> storedUnits;
    };
    // What the worker tells the waiting thread: where its search is (fresh
    // until read), and that it is done.
    struct Whereabouts {
        std::mutex lock;
        std::condition_variable changed;
        QString folder;
        bool fresh = false;
        bool done = false;
    };

    std::future<Opened> result_;
    std::shared_ptr<Whereabouts> where_;
    QString path_;
};
