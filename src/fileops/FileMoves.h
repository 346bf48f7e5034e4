#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// File operations that never replace what is already there and never leave
// a partial file behind: on any failure the source is as it was and the
// target folder holds nothing new. They work on every file system the
// reader can write to, those without hard links or an atomic no-replace
// rename (FAT, exFAT, NTFS through FUSE, network shares) included.

// What an operation did: done, or why not as an errno value (EEXIST: the
// name is taken in the target folder; ENOENT: the source or the target
// folder is missing; ENOSPC: the disk is full; EXDEV: a folder move to
// another file system).
struct FileOpResult {
    int error = 0;
    bool Done() const { return error == 0; }
};

// Moves a file. Across file systems by a flushed copy that keeps the times
// and permission bits, written beside the target and put in place under its
// name; only then the source goes.
FileOpResult MoveFileNoReplace(const QString& source, const QString& destination);
// Copies a file (contents, times, permission bits) by the same route.
FileOpResult CopyFileNoReplace(const QString& source, const QString& destination);
// Writes bytes as a new file by the same route (a page copied out of an
// archive book), modified at modifiedSecs (since the epoch) when given.
FileOpResult WriteFileNoReplace(const QByteArray& bytes, const QString& destination,
                                std::optional<qint64> modifiedSecs = std::nullopt);
// A file's permission bits, and the same given back (a page that went
// through a FAT volume, which keeps none of its own). Nothing on Windows.
std::optional<unsigned> PermissionBits(const QString& path);
void SetPermissionBits(const QString& path, unsigned bits);
// Renames a folder on one file system; fails across file systems and into
// the folder itself.
FileOpResult MoveFolderNoReplace(const QString& source, const QString& destination);
// Removes a copy made by CopyFileNoReplace if it still holds the same bytes
// as original; EBUSY when it differs.
FileOpResult RemoveIdenticalCopy(const QString& copy, const QString& original);
// The same for a copy written from bytes (a page copied out of an archive).
FileOpResult RemoveCopyHolding(const QString& copy, const QByteArray& bytes);
