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

// Inner folders are chapters, walked like folders. inner is a folder path
// inside the book ("" for its top, "ch1" or "ch1/sub"); what is returned
// are full paths: the archive's path, the separator, the entry's path.
// The pages directly in inner: a chapter's own pages.
QStringList BookPagesIn(const QString& archive, const QString& inner);
// The folders directly in inner that hold pages, in natural order.
QStringList BookChapters(const QString& archive, const QString& inner);
// The first (direction > 0) or last chapter below inner, inner included,
// in the walk's order; the archive itself for its own top-level pages.
std::optional<QString> FirstChapterWithPages(const QString& archive, const QString& inner,
                                             int direction);
// Whether path is an archive book or a folder inside one that holds pages.
bool SplitBookFolder(const QString& path, QString& archive, QString& inner);

// What the cache of solid archives' pages holds, in bytes, and how many
// times a stream was read from its start.
struct ArchiveCacheUse {
    qint64 memory = 0;
    qint64 disk = 0;
    int passes = 0;
    QString folder; // where pages past the memory budget are kept, once made
};
ArchiveCacheUse ArchiveCacheInUse();
// Empties that cache (its folder goes too) and the kept listings, and sets
// the cache's memory budget.
constexpr qint64 kArchiveCacheMemory = qint64(192) << 20;
void ClearArchiveCache(qint64 memoryBudget = kArchiveCacheMemory);
// Whether path is an archive book file.
bool IsArchiveFile(const QString& path);

// The bytes of one page (an entry the listing gave) when its declared size
// and its actual size are both at most maxBytes; nothing when the entry is
// missing, encrypted, larger, or cannot be read. Safe on any thread.
std::optional<QByteArray> ReadArchiveEntry(const QString& archive, const QString& entry,
                                           qint64 maxBytes);

// A page path inside an archive ("/books/v01.cbz/ch1/p002.jpg") split into
// the archive file and the entry; false when no folder part of path is an
// archive file.
bool SplitArchivePath(const QString& path, QString& archive, QString& entry);
