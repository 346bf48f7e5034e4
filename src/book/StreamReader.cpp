#include "book/StreamReader.h"

#include "common/NativeNames.h"

#include <archive.h>
#include <archive_entry.h>

void ArchiveCloser::operator()(archive* a) const {
    archive_read_free(a);
}

ArchiveHandle OpenReader(const QString& path) {
    ArchiveHandle a(archive_read_new());
    if (!a) return a;
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), NativePath(path).constData(), 1 << 16) != ARCHIVE_OK)
        a.reset();
    return a;
}

void ListStream(const QString& path, BookIndex& index) {
    ArchiveHandle a = OpenReader(path);
    if (!a) {
        index.listing.error = QStringLiteral("not an archive that can be read");
        return;
    }
    std::vector<RawEntry> raw;
    archive_entry* entry = nullptr;
    for (int order = 0;; ++order) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            // Names that are themselves encrypted (7z and RAR can do it)
            // stop the listing before its first entry: no damage, a lock.
            if (raw.empty() && archive_read_has_encrypted_entries(a.get()) > 0) {
                index.listing.locked = true;
                index.listing.error = QStringLiteral("it needs a password");
                break;
            }
            index.listing.damaged = true;
            index.listing.error = QString::fromLocal8Bit(archive_error_string(a.get()));
            break;
        }
        RawEntry e;
        if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
            e.name = utf8;
            e.utf8 = true;
        } else if (const char* name = archive_entry_pathname(entry)) {
            e.name = name;
        }
        // Only plain files: no folders, links or devices.
        e.regular = archive_entry_filetype(entry) == AE_IFREG;
        e.encrypted = archive_entry_is_encrypted(entry);
        // A sparse page is mostly holes: a small file that reads as a huge
        // one, the shape of a bomb, never a page a tool writes.
        e.refused = archive_entry_sparse_count(entry) > 0;
        e.where.order = order;
        e.where.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        if (archive_entry_mtime_is_set(entry)) e.where.modified = qint64(archive_entry_mtime(entry));
        raw.push_back(std::move(e));
    }
    KeepPages(raw, index);
}

std::optional<QByteArray> ReadData(archive* a, qint64 declared, qint64 maxBytes,
                                   const std::atomic<bool>* stop) {
    if (declared > maxBytes) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(declared >= 0 ? qsizetype(declared) : 0);
    char buffer[1 << 16];
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) return std::nullopt;
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (bytes.size() + n > maxBytes) return std::nullopt;
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}
