#pragma once

#include "book/BookIndex.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the cache of solid archives' pages holds, in bytes, and how many
// times a stream was read from its start.
struct ArchiveCacheUse {
    qint64 memory = 0;
    qint64 disk = 0;
    int passes = 0;
    int unpacked = 0; // entries read out of streams, for the reader or ahead of it
    QString folder; // where pages past the memory budget are kept, once made
};

// How much the cache keeps: in memory, spilled to disk, and the largest
// page it keeps at all (a larger one is read again when it is wanted); and
// how many entries past the last one read are unpacked ahead of the reader,
// on a thread of its own, while the memory and disk budgets can keep them.
struct ArchiveCacheLimits {
    qint64 memory = qint64(192) << 20;
    qint64 disk = qint64(4) << 30;
    qint64 page = qint64(64) << 20;
    int ahead = 8;
};

// The page wanted of an archive read as one stream (7z, RAR, tar and the
// zip methods read through libarchive), keeping the pages passed on the way;
// the stream then goes on being unpacked ahead of the reader, so that the
// pages that follow are ready while this one is decoded. No entry is
// unpacked twice in one pass, and threads reading one book share its pass.
// Safe on any thread.
std::optional<QByteArray> ReadStreamEntry(const QString& path, const BookIndex& index,
                                          const BookEntry& wanted, qint64 maxBytes);
// The same page only when the cache keeps it already and no other thread is
// reading the cache at that moment: never waits, never unpacks.
std::optional<QByteArray> KeptStreamEntry(const QString& path, const BookIndex& index,
                                          const BookEntry& wanted, qint64 maxBytes);
ArchiveCacheUse StreamCacheInUse();
// Waits until the read-ahead has nothing more to unpack.
void SettleStreamCache();
// Removes the spill folders that programs killed before their end left in
// the user's cache (their lock is free); never one a running program holds,
// and of each only the pages a spill writes: a folder holding anything else
// stays. A link in place of the cache folder or of a spill folder is never
// followed. How many went.
int SweepLeftSpills();
// The process is to end: a pass under way gives up at its next block, and
// a read that would unpack returns nothing, at once, as do those waiting on
// the pass; pages kept are still handed out. Safe in a signal handler;
// until the cache is emptied.
void EndStreamReads();
// Empties the cache (its spill folder goes too) and sets its limits; an
// entry being unpacked is waited for and thrown away.
void ClearStreamCache(const ArchiveCacheLimits& limits);
