#pragma once

#include "book/BookIndex.h"
#include "book/StreamCache.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

// Books kept in archives (.cbz .zip .cbr .rar .cb7 .7z .cbt .tar), read in
// place, never written to nor extracted to disk (ArchiveBook.h), PDF files,
// whose pages are drawn (PdfBook.h), and TIFF files of several pages
// (TiffBook.h). An entry is named by its path inside the book,
// "/"-separated, its bytes kept where they are not UTF-8; a page's full
// path is the book's path, the separator, and the entry.

// Whether a file name is that of a book file (an archive or a PDF), ASCII
// case aside, or the path of a file taken for a PDF by its content, or the
// path of a file named as an image whose content makes it a book (a TIFF
// of several pages).
bool IsBookName(const QString& name);
// The same for the entry name of folder, as a folder's listing has it.
bool IsBookEntry(const QString& folder, const QString& name);
// Whether the file at path, named as an image, is a book by its content (a
// TIFF of several pages): a folder's listing stands it among the folders.
// Its first bytes are read once for the file as it is.
bool IsBookByContent(const QString& path);
// A file of another name opened on purpose whose content is a PDF's: a
// book from now on, for the run. False when it is not one, or named as a
// book already.
bool TakeAsPdfByContent(const QString& path);

// What a page's pixels are made from, as its book hands them over: the
// bytes of an encoded image, for a decoder; one image of a file that holds
// several, for a decoder to read there; or a page drawn at whatever size
// its taker picks from the page's own.
class PageSink {
public:
    using Draw = std::function<QImage(QSize size)>;
    // The page as its file holds it, the taker's to keep.
    virtual bool Bytes(QByteArray& bytes) = 0;
    // The page is image number image (0-based, as a decoder jumps to it) of
    // file, open at its start, for the call only.
    virtual bool Frame(QIODevice& file, int image) = 0;
    // full: the page's own size (a PDF's at 72 dpi); draw makes it at a
    // size, null when it cannot.
    virtual bool Drawn(QSize full, const Draw& draw) = 0;

protected:
    ~PageSink() = default;
};

// A book file: its listing, walked like folders, and its pages. One class
// per kind of book (ArchiveBook.h, PdfBook.h, TiffBook.h), chosen once as the file is
// listed, from the table of kinds where books are opened (Book.cpp): what
// differs by kind is asked of the book, never decided by the one asking.
class Book : public std::enable_shared_from_this<Book> {
public:
    // The book in the file at path, listed once for its contents and the
    // page-name rule in force: asked again, the same listing comes back
    // while neither changed. Nothing when path is not a regular file.
    static std::shared_ptr<const Book> Open(const QString& path);
    // This book as its file is now: itself while the file and the page-name
    // rule are as they were listed, the book listed anew once either
    // changed, nothing once the file is gone. What holds a book from a
    // listing asks this before it reads, as a path looked up anew would be.
    std::shared_ptr<const Book> Current() const;

    virtual ~Book() = default;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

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
    // When a listed page was last changed, in seconds since the epoch, as
    // the book keeps it; nothing when it does not.
    std::optional<qint64> Modified(const QString& entry) const;
    // The full path of an entry or an inner folder, and back: the entry a
    // full path inside the book names (empty for the book itself, and for a
    // path outside it).
    QString PathOf(QString entry) const;
    QString EntryOf(const QString& path) const;

    // What differs by kind. All are safe on any thread.

    // The bytes of one listed page when its declared and actual sizes are
    // both at most maxBytes; nothing when it is missing, encrypted, larger,
    // cannot be read, or is drawn rather than read.
    virtual std::optional<QByteArray> Read(const QString& entry, qint64 maxBytes) const = 0;
    // Hands what a listed page's pixels are made from to sink (bytes within
    // maxBytes); false, sink told nothing or refusing, when it cannot be had.
    virtual bool Fetch(const QString& entry, qint64 maxBytes, PageSink& sink) const = 0;
    // The same, only from what is at hand: nothing that waits on unpacking
    // or on another page being drawn.
    virtual bool FetchAtHand(const QString& entry, qint64 maxBytes, PageSink& sink) const = 0;
    // Whether its pages are drawn rather than decoded, which takes as long
    // as their strokes do, whatever their size says.
    virtual bool PagesDrawn() const = 0;
    // Whether entry is one of its pages though no image file is named so.
    virtual bool IsNumberedPage(const QString& entry) const = 0;
    // Whether it is locked and a password typed in would open it.
    virtual bool WantsPassword() const = 0;
    // What a locked book says of itself, untranslated (context "Viewer").
    virtual const char* LockedNote() const = 0;
    // Whether the reader of its pages was ended over this book this run (a
    // drawing past its time, or the reader's death): it is damaged there.
    virtual bool BrokeItsReader() const = 0;
    // Why a page of it cannot be copied out as a file of its own,
    // untranslated; null when it can (its bytes written out).
    virtual const char* CopyRefusal() const = 0;
    // Why a page of it is never moved out of it, untranslated.
    virtual const char* MoveRefusal() const = 0;

protected:
    Book(QString path, std::shared_ptr<const BookIndex> index)
        : path_(std::move(path)), index_(std::move(index)) {}
    const BookIndex& Index() const { return *index_; }

private:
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
// The process is to end: a solid book being unpacked stops at once, and its
// pages are read no more (until ClearArchiveCache). Safe in a signal handler.
void EndArchiveReads();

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
