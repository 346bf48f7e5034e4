#include "common/ThreadPriority.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// -1 is a nice value too: errno tells a failure.
int NiceOf(id_t task) {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, task);
    return errno == 0 ? nice : 0;
}
#endif

} // namespace

int ThreadNiceness() {
#ifdef _WIN32
    return 0;
#else
    return NiceOf(static_cast<id_t>(::gettid()));
#endif
}

int BackgroundNiceness(long process) {
#ifdef _WIN32
    static_cast<void>(process);
    return 0;
#else
    // A process's first thread has the process's id: the window's thread.
    const id_t window = static_cast<id_t>(process > 0 ? process : ::getpid());
    return std::min(19, NiceOf(window) + kBackgroundNice);
#endif
}

bool RunBelowTheWindow(long windowProcess) {
#ifdef _WIN32
    static_cast<void>(windowProcess);
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL) != 0;
#else
    // PRIO_PROCESS with a thread id sets that thread alone on Linux.
    const int nice = std::max(ThreadNiceness(), BackgroundNiceness(windowProcess));
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice) == 0;
#endif
}
