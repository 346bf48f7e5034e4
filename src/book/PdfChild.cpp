#include "book/PdfChild.h"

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
std::optional<PdfAnswer> PdfChild::Call(const PdfRequest&, int, std::chrono::milliseconds, int* receivedFd) {
    if (receivedFd) *receivedFd = -1;
    return std::nullopt;
}

#else

namespace {

// The child's end of the socket, as the child finds it.
constexpr int kChildSocket = 3;

bool SendPacket(int socket, const QByteArray& packet, int fd) {
    iovec part{const_cast<char*>(packet.constData()), std::size_t(packet.size())};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    }
    ssize_t sent;
    do sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == packet.size();
}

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
                                        int* receivedFd) {
    if (receivedFd) *receivedFd = -1;
    if (socket_ < 0 && !Start()) return std::nullopt;
    const auto fail = [this]() -> std::optional<PdfAnswer> {
        End();
        ++ended_;
        return std::nullopt;
    };
    if (!SendPacket(socket_, EncodeRequest(request), sendFd)) return fail();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = limit.count() - waited.elapsed();
        if (left <= 0) return fail(); // past its limit: looping or stuck
        pollfd ready{socket_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(std::min<qint64>(left, 1 << 30)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return fail();
        if (polled == 0) continue;
        break;
    }
    QByteArray packet(kPdfMaxPacket + 1, Qt::Uninitialized);
    iovec part{packet.data(), std::size_t(packet.size())};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got;
    do got = ::recvmsg(socket_, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    // Whatever descriptors came, none is left open by accident.
    int fd = -1;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int one;
            std::memcpy(&one, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            if (fd < 0 && receivedFd) fd = one;
            else ::close(one);
        }
    }
    const auto drop = [&] {
        if (fd >= 0) ::close(fd);
        return fail();
    };
    // Nothing read is a child that died; more than a packet, or cut
    // descriptors, one gone wrong.
    if (got <= 0 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) return drop();
    packet.truncate(got);
    std::optional<PdfAnswer> answer = DecodeAnswer(packet);
    if (!answer || answer->kind != request.kind || answer->document != request.document) return drop();
    if (receivedFd) *receivedFd = fd;
    return answer;
}

#endif
