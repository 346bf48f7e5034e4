/*
 * Moves single packets with sendmsg and recvmsg, a file descriptor travelling beside them as
 * SCM_RIGHTS control data. Both calls start again when a signal interrupts them. The sender's own
 * descriptor stays open, while the one received is a new descriptor that the caller must close.
 */
#include "book/PdfSocket.h"

#include "book/PdfMessages.h"

#ifndef _WIN32

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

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
        // CMSG_LEN leaves out the trailing padding that CMSG_SPACE counts for the buffer.
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    }
    ssize_t sent;
    do sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == packet.size();
}

std::optional<QByteArray> ReceivePacket(int socket, int* fd) {
    *fd = -1;
    // One byte over the limit: a packet of 4161 bytes arrives whole and DecodeRequest refuses it
    // by size, while a longer one sets MSG_TRUNC.
    QByteArray packet(kPdfMaxPacket + 1, Qt::Uninitialized);
    iovec part{packet.data(), std::size_t(packet.size())};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got;
    do got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    // Whatever descriptors came, none is left open by accident.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        // With a 16-byte header, two descriptors give a cmsg_len of 24, and (24 - 16) / 4 = 2.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int one;
            std::memcpy(&one, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            if (*fd < 0) *fd = one;
            else ::close(one);
        }
    }
    // An empty packet reads as 0 bytes, just like a closed peer, so both end here.
    if (got <= 0 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
        return std::nullopt;
    }
    packet.truncate(got);
    return packet;
}

#endif
