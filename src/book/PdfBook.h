#pragma once

#include "book/Book.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QFile;

// PDF files as books: each page an entry named "p" and its number, padded
// so that the names sort in page order ("p001" to "p300"), all at the
// book's top. The document is opened once for a listing and kept open
// (two at most) for the renderings that follow; its pages are neither
// measured nor drawn until they are asked for. Safe on any thread: the
// documents are used one call at a time.

// A PDF file as a book: its pages are drawn at the size asked, in the
// reader's own process; they are no files, so none is copied or moved out.
class PdfBook final : public Book {
public:
    static constexpr const char16_t* kExtensions[] = {u".pdf"};
    // A PDF by its content, whatever its name.
    static constexpr bool kContentDecides = false;
    static bool ClaimsContent(QIODevice& file);
    static std::shared_ptr<const Book> List(const QString& path, QFile* file,
                                            std::shared_ptr<BookIndex> index);

    PdfBook(QString path, std::shared_ptr<const BookIndex> index)
        : Book(std::move(path), std::move(index)) {}

    // The page number (0-based) of an entry, -1 for none.
    int PageNumber(const QString& entry) const;

    std::optional<QByteArray> Read(const QString&, qint64) const override { return std::nullopt; }
    bool Fetch(const QString& entry, qint64 maxBytes, PageSink& sink) const override;
    bool FetchAtHand(const QString& entry, qint64 maxBytes, PageSink& sink) const override;
    bool PagesDrawn() const override { return true; }
    bool IsNumberedPage(const QString& entry) const override { return PageNumber(entry) >= 0; }
    bool WantsPassword() const override { return Listing().locked; }
    const char* LockedNote() const override;
    bool BrokeItsReader() const override;
    const char* CopyRefusal() const override;
    const char* MoveRefusal() const override { return CopyRefusal(); }

private:
    // Its size at 72 dpi, at hand or waited for, and how it is drawn.
    bool FetchPage(const QString& entry, bool atHand, PageSink& sink) const;
};

// Whether a file name is that of a PDF, ASCII case aside.
bool IsPdfName(const QString& name);
// Whether bytes begin as a PDF file does.
bool LooksLikePdf(const QByteArray& head);

// Lists the PDF at path into index: its pages, or why there are none
// (locked: it needs a password, or the one given is wrong).
void ListPdf(const QString& path, BookIndex& index);

// The entry name of page number (0-based) of a book of count pages, and
// back; -1 for a name that is no page of it.
QString PdfPageName(int page, int count);
int PdfPageNumber(const QString& entry, int count);

// A page's size at 72 dots an inch (its points), rounded; nothing when the
// page cannot be had.
std::optional<QSize> PdfPageSize(const QString& path, int page);
// The same, or nothing while a page is being drawn on another thread.
std::optional<QSize> PdfPageSizeAtHand(const QString& path, int page);
// The page drawn at size pixels on white, Format_RGB32; null on failure.
// A drawing no larger than the largest thumbnail (256 a side) is made by
// children of its own, a few at once, never in turn with the reader's.
QImage RenderPdfPage(const QString& path, int page, QSize size);

// The password of a locked PDF for this run (never written anywhere): the
// next listing of that book uses it.
void SetPdfPassword(const QString& path, const QString& password);

// Whether the PDF reader was ended over this book this run: a call past its
// time limit, or its death (the book is damaged).
bool PdfEndedItsReader(const QString& path);
// The reader's process the PDF library runs in (listings, sizes, pages
// larger than a thumbnail), 0 when none runs (for tests).
long PdfReaderProcess();
