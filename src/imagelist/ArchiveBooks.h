#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Books kept in archives (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar), read
// through libarchive without ever writing to them or extracting them to
// disk. An entry is named by its path inside the archive, "/"-separated,
// its bytes kept where they are not UTF-8.

// Whether a file name is that of an archive book, ASCII case aside.
bool IsArchiveName(const QString& name);

// What a listing found.
struct ArchiveListing {
    // The pages (entries named like images) in reading order: inner
    // folders as chapters, depth first, each folder's sub-folders before its
    // own pages, natural order among siblings. Not the stored order.
    QStringList pages;
    int encrypted = 0;     // image entries passed over: they need a password
    bool damaged = false;  // the listing stopped at damage; the pages before it stand
    QString error;         // why it could not be read at all, else empty
};
ArchiveListing ListArchive(const QString& archive);

// The full paths of the pages of an archive file: the archive's path, the
// separator, the entry's path.
QStringList ArchivePagePaths(const QString& archive);
// Whether path is an archive book file.
bool IsArchiveFile(const QString& path);

// The bytes of one entry when its declared size and its actual size are
// both at most maxBytes; nothing when the entry is missing, encrypted,
// larger, or cannot be read.
std::optional<QByteArray> ReadArchiveEntry(const QString& archive, const QString& entry,
                                           qint64 maxBytes);

// A page path inside an archive ("/books/v01.cbz/ch1/p002.jpg") split into
// the archive file and the entry; false when no folder part of path is an
// archive file.
bool SplitArchivePath(const QString& path, QString& archive, QString& entry);
