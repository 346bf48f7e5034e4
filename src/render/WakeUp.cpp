/*
 * Carries a call from any thread to the event loop of the thread that built the object. Ring
 * writes a byte into a pipe whose read end a socket notifier watches; where there is no pipe, it
 * queues the call on context_ instead.
 */
#include "render/WakeUp.h"

#include <QCoreApplication>
#include <QObject>

#ifndef _WIN32
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#endif

WakeUp::WakeUp(std::function<void()> call) : call_(std::move(call)) {
    if (!QCoreApplication::instance()) return;
#ifndef _WIN32
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) == 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            // Emptied before the call, so a ring during the call leaves a new byte and brings
            // another one. The read does not block and ends the loop once the pipe is empty.
            char drained[64];
            while (::read(fds_[0], drained, sizeof drained) > 0) {
            }
            if (call_) call_();
        });
        return;
    }
    fds_[0] = fds_[1] = -1; // no pipe to be had (no descriptors left): a queued call
#endif
    context_ = std::make_unique<QObject>();
}

WakeUp::~WakeUp() {
#ifndef _WIN32
    // The notifier must go before the descriptor it watches is closed.
    notifier_.reset();
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
#endif
}

void WakeUp::Ring() {
#ifndef _WIN32
    if (fds_[1] >= 0) {
        // Full means a call is on its way already.
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(fds_[1], &byte, 1);
        return;
    }
#endif
    if (context_)
        QMetaObject::invokeMethod(context_.get(), [this] { if (call_) call_(); }, Qt::QueuedConnection);
}
