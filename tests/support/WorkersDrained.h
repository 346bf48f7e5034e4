#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Slots destroyed by a test may leave a worker decoding on its own; the test
// program ends only once it has, as the program's globals (Qt's among them)
// go at exit and a worker still running would use them. running counts the
// workers as the test program's layer sees them.
template <int (*running)()> class WorkersDrained : public ::testing::Environment {
public:
    void TearDown() override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (running() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(running(), 0) << "a worker still runs at the end";
    }
};
