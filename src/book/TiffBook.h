#pragma once

#include "book/Book.h"

class QFile;

// A TIFF file of more than one page as a book: each page an entry named
// "p" and its number, padded so that the names sort in page order, as a
// PDF's are, all at the book's top. A TIFF of one page is a plain image.
// Its pages are decoded where the file lies, each one as the image it is
// in the file's chain of directories; none is a file of its own, so none
// is copied or moved out.
class TiffBook final : public Book {
public:
    static constexpr const char16_t* kExtensions[] = {u".tif", u".tiff"};
    // A file so named is a book only when its content is a TIFF of pages.
    static constexpr bool kContentDecides = true;
    // A TIFF whose chain lists a second page.
    static bool ClaimsContent(QIODevice& file);
    static std::shared_ptr<const Book> List(const QString& path, QFile* file,
                                            std::shared_ptr<BookIndex> index);

    TiffBook(QString path, std::shared_ptr<const BookIndex> index)
        : Book(std::move(path), std::move(index)) {}

    // The place in the file's chain of directories of an entry's page, -1
    // for none.
    int Directory(const QString& entry) const;

    std::optional<QByteArray> Read(const QString&, qint64) const override { return std::nullopt; }
    bool Fetch(const QString& entry, qint64 maxBytes, PageSink& sink) const override;
    bool FetchAtHand(const QString& entry, qint64 maxBytes, PageSink& sink) const override;
    bool PagesDrawn() const override { return false; }
    bool IsNumberedPage(const QString& entry) const override { return Directory(entry) >= 0; }
    bool WantsPassword() const override { return false; }
    const char* LockedNote() const override;
    bool BrokeItsReader() const override { return false; }
    const char* CopyRefusal() const override;
    const char* MoveRefusal() const override { return CopyRefusal(); }
};
