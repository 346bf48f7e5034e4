#pragma once

#include "book/Book.h"

class QFile;

// A book in an archive file, read in place: a zip's pages by random access
// from its central directory, any other's through one stream from its start
// (the solid archives' cache, StreamCache.h). Its pages are bytes to decode,
// and a page copied out is those bytes; the archive itself is never changed.
class ArchiveBook final : public Book {
public:
    static constexpr const char16_t* kExtensions[] = {u".cbz", u".zip", u".cbr", u".rar",
                                                      u".cb7", u".7z",  u".cbt", u".tar"};
    // A zip, a 7z or a RAR by its first bytes, whatever its name.
    static constexpr bool kContentDecides = false;
    static bool ClaimsContent(QIODevice& file);
    // Lists the file at path (file: it open, null when it cannot be); a
    // file that is no archive is listed with why.
    static std::shared_ptr<const Book> List(const QString& path, QFile* file,
                                            std::shared_ptr<BookIndex> index);

    ArchiveBook(QString path, std::shared_ptr<const BookIndex> index)
        : Book(std::move(path), std::move(index)) {}

    std::optional<QByteArray> Read(const QString& entry, qint64 maxBytes) const override;
    bool Fetch(const QString& entry, qint64 maxBytes, PageSink& sink) const override;
    bool FetchAtHand(const QString& entry, qint64 maxBytes, PageSink& sink) const override;
    bool PagesDrawn() const override { return false; }
    bool IsNumberedPage(const QString&) const override { return false; }
    bool WantsPassword() const override { return false; }
    const char* LockedNote() const override;
    bool BrokeItsReader() const override { return false; }
    const char* CopyRefusal() const override { return nullptr; }
    const char* MoveRefusal() const override;

private:
    // A listed page within maxBytes by its declared size, decided before
    // anything is read; null otherwise.
    const BookEntry* Readable(const QString& entry, qint64 maxBytes) const;
    bool ReadInPlace(const BookEntry& where) const;
    // The page's bytes; at hand: only when they wait on no unpacking.
    std::optional<QByteArray> ReadEntry(const QString& entry, qint64 maxBytes, bool atHand) const;
};
