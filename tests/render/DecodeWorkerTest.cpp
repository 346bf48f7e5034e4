#include "render/DecodeWorker.h"

#include "common/ThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

// With every core busy the window's thread goes first: decodes run below
// it, and it stays where it was.
TEST(DecodePool, DecodesRunBelowTheWindowsThread) {
    const int window = ThreadNiceness();
    std::atomic<int> seen{-100};
    std::atomic<bool> done{false};
    RunOnDecodePool([&] {
        seen = ThreadNiceness();
        done = true;
        done.notify_all();
    });
    done.wait(false);
    EXPECT_EQ(seen.load(), std::min(19, window + kBackgroundNice));
    EXPECT_EQ(seen.load(), BackgroundNiceness());
    EXPECT_EQ(ThreadNiceness(), window);
}

} // namespace
