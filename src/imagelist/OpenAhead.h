#pragma once

#include "imagelist/FolderWalk.h"

#include <QString>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

// Opens a path on a worker, with a copy of a walk, so that a folder is listed
// while the window is still being built. A long search only notes where it
// is; the thread that takes the result tells the window.
class OpenAhead {
public:
    OpenAhead() = default;
    ~OpenAhead() { Drop(); }
    OpenAhead(const OpenAhead&) = delete;
    OpenAhead& operator=(const OpenAhead&) = delete;

    // Starts walk.OpenPath(path) on a copy of walk; the search keeps walk's
    // report delays.
    void Start(const FolderWalk& walk, const QString& path);
    // Whether a result for path is pending.
    bool IsFor(const QString& path) const { return result_.valid() && path_ == path; }
    // Waits for the result and moves it into walk, whose search reporter
    // stays. While waiting, each folder a long search noted goes to that
    // reporter, on this thread.
    ListChange TakeInto(FolderWalk& walk);
    // Waits for a pending result and forgets it.
    void Drop();

private:
    struct Opened {
        FolderWalk walk;
        ListChange change = ListChange::Unchanged;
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
