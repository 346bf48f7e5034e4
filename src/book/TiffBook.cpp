#include "book/TiffBook.h"

#include "book/FileStamp.h"
#include "book/TiffDirectory.h"

#include <QFile>

bool TiffBook::ClaimsContent(QIODevice& file) {
    return LooksLikeTiff(file.peek(4)) && ReadTiffChain(file, 2).pages.size() >= 2;
}

std::shared_ptr<const Book> TiffBook::List(const QString& path, QFile* file,
                                           std::shared_ptr<BookIndex> index) {
    ArchiveListing& listing = index->listing;
    const TiffChain chain = file ? ReadTiffChain(*file) : TiffChain{};
    listing.damaged = chain.damaged;
    const int count = int(chain.pages.size());
    listing.pages.reserve(count);
    for (int page = 0; page < count; ++page) {
        const QString name = NumberedPageName(page, count);
        listing.pages << name;
        index->entries.emplace(name, BookEntry{chain.pages[std::size_t(page)]});
    }
    if (count == 0) listing.error = QStringLiteral("not a TIFF, or damaged beyond reading");
    return std::make_shared<const TiffBook>(path, std::move(index));
}

int TiffBook::Directory(const QString& entry) const {
    const auto found = Index().entries.find(entry);
    return found == Index().entries.end() ? -1 : found->second.order;
}

bool TiffBook::Fetch(const QString& entry, qint64, PageSink& sink) const {
    // Read where it lies, as much of the file as the page's directory and
    // strips take: the file's size is no limit.
    const int directory = Directory(entry);
    QFile file;
    return directory >= 0 && OpenByBytes(Path(), file) && sink.Frame(file, directory);
}

bool TiffBook::FetchAtHand(const QString& entry, qint64 maxBytes, PageSink& sink) const {
    return Fetch(entry, maxBytes, sink); // a file on disk, waiting on nothing
}

const char* TiffBook::LockedNote() const {
    // A TIFF has no lock: never shown, as its listing is never locked.
    return QT_TRANSLATE_NOOP("Viewer", "needs a password: even the names of its pages are locked");
}

const char* TiffBook::CopyRefusal() const {
    return QT_TRANSLATE_NOOP(
        "Viewer", "A page of a TIFF of several pages is not a file: it cannot be moved or "
                  "copied on its own. Move the whole book instead.");
}
