// TIFF books on any bytes: the listing is bounded and in page order, and
// each page decodes or fails without fault, within the decode budget.
#include "FuzzCheck.h"

#include "book/Book.h"
#include "book/Page.h"
#include "book/TiffDirectory.h"
#include "render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearArchiveCache(); // the same file name holds another book each time
    const QString book = FuzzFile(QStringLiteral("scan.tif"), data, size);
    if (!IsBookName(book)) return 0; // a TIFF of one page, or none: a plain image
    const ArchiveListing listing = ListArchive(book);
    FUZZ_CHECK(listing.pages.size() >= 2 && listing.pages.size() <= kMaxTiffDirectories);
    for (qsizetype i = 1; i < listing.pages.size(); ++i)
        FUZZ_CHECK(listing.pages[i - 1] < listing.pages[i]);
    for (const QString& entry : listing.pages.mid(0, 4)) {
        Image image;
        if (image.Load(ResolvePage(book + QLatin1Char('/') + entry)))
            FUZZ_CHECK(FitsBudget(image.Size()));
    }
    return 0;
}
