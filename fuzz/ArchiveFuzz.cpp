// Archive books on any bytes: the listing and the chapters come without
// fault, and no entry read passes the size asked for.
#include "FuzzCheck.h"

#include "book/Book.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearArchiveCache(); // the same file name holds another book each time
    const QString book = FuzzFile(QStringLiteral("book.cbz"), data, size);
    const ArchiveListing listing = ListArchive(book);
    FUZZ_CHECK(listing.error.isEmpty() || listing.pages.isEmpty());
    constexpr qint64 kCap = 1 << 16;
    for (const QString& page : listing.pages.mid(0, 4)) {
        const std::optional<QByteArray> bytes = ReadArchiveEntry(book, page, kCap);
        if (bytes) FUZZ_CHECK(bytes->size() <= kCap);
    }
    if (const std::shared_ptr<const Book> opened = Book::Open(book)) {
        for (const QString& chapter : opened->Chapters(QString())) FUZZ_CHECK(chapter.startsWith(book));
        static_cast<void>(opened->FirstChapterWithPages(QString(), +1));
    }
    return 0;
}
