#include "common/BackgroundJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

TEST(BackgroundJobs, RunInTheOrderPostedOffTheCallersThread) {
    BackgroundJobs jobs;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 200; ++i) {
        jobs.Post([&order, &threads, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    jobs.Drain();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[std::size_t(i)], i);
    for (const std::thread::id& id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, threads.front()); // one thread: no two jobs at once
    }
}

TEST(BackgroundJobs, DrainWaitsForTheJobUnderWay) {
    BackgroundJobs jobs;
    std::promise<void> started;
    std::atomic<bool> done{false};
    jobs.Post([&] {
        started.set_value();
        // Long enough that a drain not waiting would return first.
        volatile long sum = 0;
        for (long i = 0; i < 20'000'000; ++i) sum = sum + i;
        done = true;
    });
    started.get_future().wait(); // out of the queue, under way
    jobs.Drain();
    EXPECT_TRUE(done);
}

TEST(BackgroundJobs, WhatIsQueuedStillRunsWhenTheyGo) {
    std::atomic<int> ran{0};
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    {
        BackgroundJobs jobs;
        jobs.Post([open] { open.wait(); });
        for (int i = 0; i < 50; ++i) jobs.Post([&ran] { ++ran; });
        gate.set_value(); // the fifty are still queued as the jobs go
    }
    EXPECT_EQ(ran, 50);
}

} // namespace
