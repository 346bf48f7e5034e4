/*
 * Lists an archive's pages and reads them by one of two routes. List tries a zip's own directory
 * first and otherwise goes through the stream; the index it fills then decides, entry by entry,
 * which route ReadEntry takes. Read, Fetch and FetchAtHand all end in ReadEntry, the last with
 * atHand set.
 */
#include "book/ArchiveBook.h"

#include "book/StreamReader.h"
#include "book/ZipDirectory.h"

#include <QFile>

bool ArchiveBook::ClaimsContent(QIODevice& file) {
    const QByteArray head = file.peek(6);
    return head.startsWith("PK\3\4") || head.startsWith("7z\xBC\xAF\x27\x1C") ||
           head.startsWith("Rar!\x1A\x07");
}

std::shared_ptr<const Book> ArchiveBook::List(const QString& path, QFile* file,
                                              std::shared_ptr<BookIndex> index) {
    if (file && LooksLikeZip(path, *file) && ListZipDirectory(*file, *index)) {
        index->direct = true;
    } else {
        // A directory listing that failed midway may have left pages behind, so the stream starts
        // from an empty index; direct is not set here.
        index->listing = {};
        index->entries.clear();
        ListStream(path, *index);
    }
    return std::make_shared<const ArchiveBook>(path, std::move(index));
}

const char* ArchiveBook::LockedNote() const {
    return QT_TRANSLATE_NOOP("Viewer", "needs a password: even the names of its pages are locked");
}

const char* ArchiveBook::MoveRefusal() const {
    return QT_TRANSLATE_NOOP("Viewer", "A page inside an archive is never moved out of it: the archive is "
                                       "never changed. Copy the page out, or move the whole book.");
}

const BookEntry* ArchiveBook::Readable(const QString& entry, qint64 maxBytes) const {
    const auto found = Index().entries.find(entry);
    // The limit itself still passes: with maxBytes 100, a size of 100 is read and 101 gives null.
    if (found == Index().entries.end() || found->second.size > maxBytes) return nullptr;
    return &found->second;
}

bool ArchiveBook::ReadInPlace(const BookEntry& where) const {
    // Zip methods 0 (stored) and 8 (deflate) are read in place; an entry packed otherwise goes
    // through the stream even in a directly listed zip.
    return Index().direct && (where.method == 0 || where.method == 8);
}

std::optional<QByteArray> ArchiveBook::ReadEntry(const QString& entry, qint64 maxBytes, bool atHand) const {
    const BookEntry* where = Readable(entry, maxBytes);
    if (!where) return std::nullopt;
    if (ReadInPlace(*where)) return ReadZipEntry(Path(), *where, maxBytes);
    return atHand ? KeptStreamEntry(Path(), Index(), *where, maxBytes)
                  : ReadStreamEntry(Path(), Index(), *where, maxBytes);
}

std::optional<QByteArray> ArchiveBook::Read(const QString& entry, qint64 maxBytes) const {
    return ReadEntry(entry, maxBytes, false);
}

bool ArchiveBook::Fetch(const QString& entry, qint64 maxBytes, PageSink& sink) const {
    std::optional<QByteArray> bytes = ReadEntry(entry, maxBytes, false);
    // No bytes means false without the sink being called; otherwise the sink's own answer is
    // returned.
    return bytes && sink.Bytes(*bytes);
}

bool ArchiveBook::FetchAtHand(const QString& entry, qint64 maxBytes, PageSink& sink) const {
    std::optional<QByteArray> bytes = ReadEntry(entry, maxBytes, true);
    return bytes && sink.Bytes(*bytes);
}
