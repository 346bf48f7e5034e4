// PDF books on any bytes: the listing comes without fault, no page past the
// document's last can be had, and pages are drawn at the size asked.
#include "FuzzCheck.h"

#include "book/Book.h"
#include "book/PdfBook.h"
#include "render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearArchiveCache(); // the same file name holds another book each time
    const QString book = FuzzFile(QStringLiteral("book.pdf"), data, size);
    SetBookPassword(book, QString()); // the document last opened under this name goes
    const std::shared_ptr<const Book> opened = Book::Open(book);
    // A file named .pdf that holds an archive is read as one.
    if (!dynamic_cast<const PdfBook*>(opened.get())) return 0;
    const ArchiveListing& listing = opened->Listing();
    const int count = int(listing.pages.size());
    FUZZ_CHECK(listing.error.isEmpty() || count == 0);
    // Never more pages than the document has: the last listed one is there.
    FUZZ_CHECK(!PdfPageSize(book, count));
    if (count > 0) FUZZ_CHECK(PdfPageSize(book, count - 1).has_value());
    FUZZ_CHECK(RenderPdfPage(book, count, QSize(8, 8)).isNull());
    for (int page = 0; page < std::min(count, 3); ++page) {
        FUZZ_CHECK(PdfPageNumber(listing.pages[page], count) == page);
        Image image;
        // Large, but within the budget: a drawing of 1 GiB is not made on
        // every input (WithinBudget is tested on its own).
        const auto large = [](QSize) { return QSize(3000, 2000); };
        if (image.Load(PageIn(opened, book + QStringLiteral("/") + listing.pages[page]), nullptr, {}, nullptr,
                       large))
            FUZZ_CHECK(image.Size() == QSize(3000, 2000));
    }
    return 0;
}
