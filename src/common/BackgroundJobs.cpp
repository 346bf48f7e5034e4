#include "common/BackgroundJobs.h"

BackgroundJobs::~BackgroundJobs() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void BackgroundJobs::Post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    wake_.notify_one();
}

void BackgroundJobs::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void BackgroundJobs::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A stop is asked for only by the destructor: the queue is emptied first.
        wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}
