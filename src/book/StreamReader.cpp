#include "book/StreamReader.h"

#include "book/ArchiveLibrary.h"
#include "common/NativeNames.h"


void ArchiveCloser::operator()(archive* a) const {
    // A handle exists only once the library is loaded.
    ArchiveLibrary()->readFree(a);
}

ArchiveHandle OpenReader(const QString& path) {
    const ArchiveCalls* lib = ArchiveLibrary();
    if (!lib) return {};
    ArchiveHandle a(lib->readNew());
    if (!a) return a;
    lib->supportFilterAll(a.get());
    lib->supportZip(a.get());
    lib->support7zip(a.get());
    lib->supportRar(a.get());
    lib->supportRar5(a.get());
    lib->supportTar(a.get());
    if (lib->openFilename(a.get(), NativePath(path).constData(), 1 << 16) != ARCHIVE_OK)
        a.reset();
    return a;
}

void ListStream(const QString& path, BookIndex& index) {
    ArchiveHandle a = OpenReader(path);
    if (!a) {
        index.listing.error = QStringLiteral("not an archive that can be read");
        return;
    }
    const ArchiveCalls* lib = ArchiveLibrary();
    std::vector<RawEntry> raw;
    archive_entry* entry = nullptr;
    for (int order = 0;; ++order) {
        const int status = lib->nextHeader(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            // Names that are themselves encrypted (7z and RAR can do it)
            // stop the listing before its first entry: no damage, a lock.
            if (raw.empty() && lib->hasEncryptedEntries(a.get()) > 0) {
                index.listing.locked = true;
                index.listing.error = QStringLiteral("it needs a password");
                break;
            }
            index.listing.damaged = true;
            index.listing.error = QString::fromLocal8Bit(lib->errorString(a.get()));
            break;
        }
        RawEntry e;
        if (const char* utf8 = lib->entryPathnameUtf8(entry)) {
            e.name = utf8;
            e.utf8 = true;
        } else if (const char* name = lib->entryPathname(entry)) {
            e.name = name;
        }
        // Only plain files: no folders, links or devices.
        e.regular = lib->entryFiletype(entry) == AE_IFREG;
        e.encrypted = lib->entryIsEncrypted(entry);
        // A sparse page is mostly holes: a small file that reads as a huge
        // one, the shape of a bomb, never a page a tool writes.
        e.refused = lib->entrySparseCount(entry) > 0;
        e.where.order = order;
        e.where.size = lib->entrySizeIsSet(entry) ? lib->entrySize(entry) : -1;
        if (lib->entryMtimeIsSet(entry)) e.where.modified = qint64(lib->entryMtime(entry));
        raw.push_back(std::move(e));
    }
    KeepPages(raw, index);
}

std::optional<QByteArray> ReadData(archive* a, qint64 declared, qint64 maxBytes,
                                   const std::atomic<bool>* stop) {
    if (declared > maxBytes) return std::nullopt;
    const ArchiveCalls* lib = ArchiveLibrary();
    QByteArray bytes;
    bytes.reserve(declared >= 0 ? qsizetype(declared) : 0);
    char buffer[1 << 16];
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) return std::nullopt;
        const la_ssize_t n = lib->readData(a, buffer, sizeof buffer);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (bytes.size() + n > maxBytes) return std::nullopt;
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}
