#include "common/BackgroundJobs.h"

BackgroundJobs::~BackgroundJobs() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundJobs::Post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void BackgroundJobs::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void BackgroundJobs::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stopping is asked for only by the destructor: the queue is emptied first.
        wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job();
        job = nullptr; // what it holds goes on this thread, before it counts as run
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}
