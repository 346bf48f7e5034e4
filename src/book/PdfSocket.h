#pragma once

#include <QByteArray>

#include <optional>

// One packet over a socket that keeps packet bounds, with at most one
// descriptor beside it: how the viewer and its PDF child talk (POSIX only).

// Sends packet, and fd beside it unless it is -1; false when not sent whole.
bool SendPacket(int socket, const QByteArray& packet, int fd);
// The next packet, and the descriptor that came with it in *fd (-1 when
// none; more than one are closed); nothing when the peer closed, on an
// error, or for a packet or descriptors cut short (a peer gone wrong).
std::optional<QByteArray> ReceivePacket(int socket, int* fd);
