#pragma once

#include "book/BookIndex.h"
#include "book/StreamCache.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Books kept in archives (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar), read in
// place, never written to nor extracted to disk, and PDF files, whose pages
// are drawn (PdfBook.h). An entry is named by its
// path inside the archive, "/"-separated, its bytes kept where they are
// not UTF-8; a page's full path is the book's path, the separator, and the
// entry.

// Whether a file name is that of a book file (an archive or a PDF), ASCII
// case aside, or the path of a file taken for a PDF by its content.
bool IsBookName(const QString& name);
// A file of another name opened on purpose whose content is a PDF's: a
// book from now on, for the run. False when it is not one, or named as a
// book already.
bool TakeAsPdfByContent(const QString& path);

class Book {
public:
    // The book in the archive file at path, listed once for its contents and
    // the page-name rule in force: asked again, the same listing comes back
    // while neither changed. Nothing when path is not a regular file.
    static std::shared_ptr<const Book> Open(const QString& path);

    const QString& Path() const { return path_; }
    const ArchiveListing& Listing() const { return index_->listing; }

    // Inner folders are chapters, walked like folders; inner is a folder
    // inside the book ("" for its top, "ch1" or "ch1/sub"). The full paths
    // of the pages directly in inner: a chapter's own pages.
    QStringList PagesIn(const QString& inner) const;
    // The folders directly in inner that hold pages, in reading order.
    QStringList Chapters(const QString& inner) const;
    // The first (direction > 0) or last folder below inner, inner included,
    // that holds pages, in the walk's order; the book itself for its own
    // top-level pages.
    std::optional<QString> FirstChapterWithPages(const QString& inner, int direction) const;
    // Whether some page lies below inner.
    bool HoldsFolder(const QString& inner) const;
    // The bytes of one listed page when its declared and actual sizes are
    // both at most maxBytes; nothing when it is missing, encrypted, larger,
    // a page of a PDF, or cannot be read. Safe on any thread.
    std::optional<QByteArray> Read(const QString& entry, qint64 maxBytes) const;
    // The same, only when it is at hand: a zip entry read in place, or a
    // page of a book read as one stream that is unpacked already. Nothing
    // when it would wait on unpacking.
    std::optional<QByteArray> ReadAtHand(const QString& entry, qint64 maxBytes) const;
    // When a listed page was last changed, in seconds since the epoch, as
    // the archive keeps it; nothing when it does not.
    std::optional<qint64> Modified(const QString& entry) const;
    // A PDF's pages are drawn, not read: the page number (0-based) of an
    // entry of a PDF, -1 for an entry of an archive or none.
    bool IsPdf() const { return index_->pdf; }
    int PdfPage(const QString& entry) const;
    // Whether the reader of its pages was ended over this book this run (a
    // drawing past its time, or the reader's death): it is damaged there.
    bool BrokeItsReader() const;
    // The full path of an entry or an inner folder.
    QString PathOf(QString entry) const;

    Book(QString path, std::shared_ptr<const BookIndex> index)
        : path_(std::move(path)), index_(std::move(index)) {}

private:
    const BookEntry* Readable(const QString& entry, qint64 maxBytes) const;
    bool ReadInPlace(const BookEntry& where) const;

    QString path_;
    std::shared_ptr<const BookIndex> index_;
};

// Which book a path names and where in it.
struct BookPlace {
    std::shared_ptr<const Book> book;
    QString entry; // "/"-separated; empty for the book itself
};
// The one place a path is taken apart: the book file that path is or runs
// through, and the rest of path inside it. Nothing when no part of path is
// a book file.
std::optional<BookPlace> FindBook(const QString& path);
// The same for a folder inside a book: the book itself, or a folder of it
// that holds pages.
std::optional<BookPlace> FindBookFolder(const QString& path);
// Whether path is a page drawn rather than decoded (a PDF's), which takes
// as long as its strokes do, whatever its size says.
bool IsDrawnPage(const QString& path);

// How often books were asked for and how often one was listed, since the
// last ClearArchiveCache: a walk that asks again and again shows here.
struct BookLookups {
    int asked = 0;
    int listed = 0;
};
BookLookups BookLookupCount();

// Empties the kept listings, the files taken for PDFs by their content and
// the cache of solid archives' pages, and sets the cache's limits.
void ClearArchiveCache(const ArchiveCacheLimits& limits = {});
ArchiveCacheUse ArchiveCacheInUse();
// Waits until the solid archives' read-ahead has nothing more to unpack.
void SettleArchiveReadAhead();

// The forms of the questions above that tests and tools ask one at a time.
ArchiveListing ListArchive(const QString& archive);
std::optional<QByteArray> ReadArchiveEntry(const QString& archive, const QString& entry,
                                           qint64 maxBytes);
bool IsBookFile(const QString& path);
// Whether path names a page: a file named like an image, or a page of a
// PDF book (whose page names are no file names).
bool IsPagePath(const QString& path);

// The password of a locked book for this run, never written anywhere: the
// book is listed anew with it.
void SetBookPassword(const QString& path, const QString& password);
