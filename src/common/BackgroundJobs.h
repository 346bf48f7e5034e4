#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Work the window's thread hands off so that it never waits on the disk (a
// sync to disk takes from milliseconds to seconds): run one at a time, in the
// order posted, on a thread of its own, started at the first post. What is
// posted is always run: the destructor runs what is still queued, then
// joins.
class BackgroundJobs {
public:
    BackgroundJobs() = default;
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    void Post(std::function<void()> job);
    // Returns once every job posted before has run.
    void Drain();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;  // a job is under way, out of the queue
    bool stopping_ = false; // the destructor waits for the queue to empty
    std::thread thread_;    // joined by the destructor
};
