#include "book/PdfChild.h"

#include "book/PdfSocket.h"

#include "common/Modules.h"

#include <QElapsedTimer>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#if defined(__SANITIZE_THREAD__)
#define FOLVANE_THREAD_SANITIZER 1
#include <thread>
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FOLVANE_THREAD_SANITIZER 1
#include <thread>
#endif
#endif


const char* PdfChildProgram() {
    static const std::string program = ModuleProgram("folvane-pdf");
    return program.empty() ? nullptr : program.c_str();
}

PdfChild::~PdfChild() {
    End();
}

#ifdef _WIN32

// Not yet on Windows: no child, so PDF books are not read there.
bool PdfChild::Start() {
    return false;
}
void PdfChild::End() {}
std::optional<PdfAnswer> PdfChild::Call(const PdfRequest&, int, std::chrono::milliseconds, int* receivedFd, int,
                                        bool* interrupted) {
    if (receivedFd) *receivedFd = -1;
    if (interrupted) *interrupted = false;
    return std::nullopt;
}

#else

namespace {

// The child's end of the socket, as the child finds it.
constexpr int kChildSocket = 3;

} // namespace

bool PdfChild::Start() {
    const char* program = PdfChildProgram();
    if (!program) return false;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
    char* const argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    // dup2 onto the agreed number clears close-on-exec there; a dup2 onto
    // itself would not, so the pair's end is never that number by chance.
    int failed = pair[1] == kChildSocket ? EINVAL : 0;
#ifdef FOLVANE_THREAD_SANITIZER
    // The thread sanitizer takes the spawn's vfork child, which shares this
    // memory, for this process, and forgets what a thread did before it
    // forked: a plain fork, on a thread that does nothing else.
    if (failed == 0) {
        std::thread([&] {
            pid = ::fork();
            if (pid == 0) {
                if (::dup2(pair[1], kChildSocket) == kChildSocket) ::execve(program, argv, environ);
                ::_exit(127);
            }
            if (pid < 0) failed = errno;
        }).join();
    }
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], kChildSocket);
    if (failed == 0) failed = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
#endif
    ::close(pair[1]);
    if (failed != 0) {
        ::close(pair[0]);
        return false;
    }
    pid_ = pid;
    socket_ = pair[0];
    return true;
}

void PdfChild::End() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    if (pid_ > 0) {
        ::kill(pid_t(pid_), SIGKILL);
        while (::waitpid(pid_t(pid_), nullptr, 0) < 0 && errno == EINTR) {
        }
        ++generation_; // what it held is gone with it
    }
    pid_ = 0;
}

std::optional<PdfAnswer> PdfChild::Call(const PdfRequest& request, int sendFd, std::chrono::milliseconds limit,
                                        int* receivedFd, int interruptFd, bool* interrupted) {
    if (receivedFd) *receivedFd = -1;
    if (interrupted) *interrupted = false;
    if (socket_ < 0 && !Start()) return std::nullopt;
    const auto fail = [this]() -> std::optional<PdfAnswer> {
        End();
        return std::nullopt;
    };
    if (!SendPacket(socket_, EncodeRequest(request), sendFd)) return fail();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = limit.count() - waited.elapsed();
        if (left <= 0) return fail(); // past its limit: looping or stuck
        pollfd ready[2] = {{socket_, POLLIN, 0}, {interruptFd, POLLIN, 0}};
        const int polled = ::poll(ready, interruptFd >= 0 ? 2 : 1, int(std::min<qint64>(left, 1 << 30)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return fail();
        if (polled == 0) continue;
        if (ready[0].revents == 0 && (ready[1].revents & POLLIN)) {
            // Someone more urgent wants the child: this call is let go.
            End();
            if (interrupted) *interrupted = true;
            return std::nullopt;
        }
        break;
    }
    int fd = -1;
    const std::optional<QByteArray> packet = ReceivePacket(socket_, &fd);
    // Nothing read is a child that died; more than a packet, or cut
    // descriptors, one gone wrong.
    if (!packet) return fail();
    const auto drop = [&] {
        if (fd >= 0) ::close(fd);
        return fail();
    };
    if (!receivedFd && fd >= 0) return drop();
    std::optional<PdfAnswer> answer = DecodeAnswer(*packet);
    if (!answer || answer->kind != request.kind || answer->document != request.document) return drop();
    if (receivedFd) *receivedFd = fd;
    return answer;
}

#endif
