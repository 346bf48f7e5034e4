#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;
class QObject;

// A call made on the thread that made this, asked for from any thread: a
// worker's end reaches the window's event loop as one of its own events.
// Rings before the loop runs come as one call. Without an application (a
// tool without a loop) nothing is called.
class WakeUp {
public:
    explicit WakeUp(std::function<void()> call);
    ~WakeUp();
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;

    // Safe on any thread while this lives.
    void Ring();

private:
    std::function<void()> call_;
#ifndef _WIN32
    // A pipe read on this thread: what a thread writes into it is seen by
    // the thread that reads it, for the sanitizers as for the hardware.
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
#endif
    // Where there is no pipe: a call queued to this thread.
    std::unique_ptr<QObject> context_;
};
