#include "imagelist/ArchiveBooks.h"

#include "common/ImageNames.h"
#include "common/NativeNames.h"
#include "common/Paths.h"
#include "imagelist/NaturalOrder.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// The last part of an entry path: the file's own name.
QString LastPart(const QString& entry) {
    return entry.mid(entry.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsFile(const QString& path) {
#ifdef _WIN32
    return QFileInfo(path).isFile();
#else
    struct stat st {};
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

constexpr const char16_t* kArchiveExtensions[] = {u".cbz", u".zip", u".cbr", u".rar",
                                                  u".cb7", u".7z",  u".cbt", u".tar"};

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

// A reader for every format and filter, zip by its central directory.
ArchiveHandle OpenReader(const QString& path) {
    ArchiveHandle a(archive_read_new());
    if (!a) return a;
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip_seekable(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), NativePath(path).constData(), 1 << 16) != ARCHIVE_OK)
        a.reset();
    return a;
}

// The entry's path as stored: "/"-separated, without leading "/" or "./".
QString EntryPath(archive_entry* entry) {
    const char* raw = archive_entry_pathname(entry);
    QString path = raw ? DecodeKeepingBytes(raw, qsizetype(std::strlen(raw))) : QString();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("./")))
        path.remove(0, path.startsWith(QLatin1Char('/')) ? 1 : 2);
    return path;
}

// A folder inside the archive: its sub-folders and its own pages.
struct Chapter {
    std::map<QString, Chapter> folders; // by name; put in natural order when read out
    QStringList pages;                  // full entry paths
};

void ReadOut(const Chapter& chapter, QStringList& into) {
    std::vector<const std::pair<const QString, Chapter>*> folders;
    for (const auto& folder : chapter.folders) folders.push_back(&folder);
    std::stable_sort(folders.begin(), folders.end(), [](const auto* a, const auto* b) {
        return CompareNatural(a->first, b->first) < 0;
    });
    for (const auto* folder : folders) ReadOut(folder->second, into);
    QStringList pages = chapter.pages;
    std::stable_sort(pages.begin(), pages.end(), [](const QString& a, const QString& b) {
        return CompareNatural(LastPart(a), LastPart(b)) < 0;
    });
    into += pages;
}

} // namespace

bool IsArchiveName(const QString& name) {
    for (const char16_t* extension : kArchiveExtensions) {
        const QString ext = QString::fromUtf16(extension);
        if (name.size() > ext.size() && name.endsWith(ext, Qt::CaseInsensitive)) return true;
    }
    return false;
}

ArchiveListing ListArchive(const QString& path) {
    ArchiveListing listing;
    ArchiveHandle a = OpenReader(path);
    if (!a) {
        listing.error = QStringLiteral("not an archive that can be read");
        return listing;
    }
    Chapter root;
    std::map<QString, bool> seen; // duplicate names: the first stands
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            listing.damaged = true;
            if (listing.pages.isEmpty() && root.pages.isEmpty() && root.folders.empty())
                listing.error = QString::fromLocal8Bit(archive_error_string(a.get()));
            break;
        }
        // Only plain files named like images: no folders, links or devices.
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        const QString name = EntryPath(entry);
        const QString last = LastPart(name);
        if (name.isEmpty() || !HasImageExtension(last.utf16(), std::size_t(last.size()))) continue;
        if (archive_entry_is_encrypted(entry)) {
            ++listing.encrypted;
            continue;
        }
        if (!seen.emplace(name, true).second) continue;
        Chapter* chapter = &root;
        const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) chapter = &chapter->folders[parts[i]];
        chapter->pages << name;
    }
    ReadOut(root, listing.pages);
    if (!listing.pages.isEmpty()) listing.error.clear();
    return listing;
}

std::optional<QByteArray> ReadArchiveEntry(const QString& path, const QString& wanted,
                                           qint64 maxBytes) {
    ArchiveHandle a = OpenReader(path);
    if (!a) return std::nullopt;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a.get(), &entry) >= ARCHIVE_WARN) {
        if (archive_entry_filetype(entry) != AE_IFREG || EntryPath(entry) != wanted) continue;
        if (archive_entry_is_encrypted(entry)) return std::nullopt;
        // Declared size first, before anything is inflated.
        const qint64 declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        if (declared > maxBytes) return std::nullopt;
        QByteArray bytes;
        bytes.reserve(declared >= 0 ? qsizetype(declared) : 0);
        char buffer[1 << 16];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n < 0) return std::nullopt;
            if (n == 0) break;
            // The actual size is checked as it grows: a bomb stops at the cap.
            if (bytes.size() + n > maxBytes) return std::nullopt;
            bytes.append(buffer, qsizetype(n));
        }
        return bytes;
    }
    return std::nullopt;
}

QStringList ArchivePagePaths(const QString& archive) {
    QStringList paths = ListArchive(archive).pages;
    for (QString& page : paths) {
        page.replace(QLatin1Char('/'), PathSeparator());
        page.prepend(archive + PathSeparator());
    }
    return paths;
}

bool IsArchiveFile(const QString& path) {
    return IsArchiveName(path) && IsFile(path);
}

bool SplitArchivePath(const QString& path, QString& archive, QString& entry) {
    const QChar separator = PathSeparator();
    qsizetype at = path.indexOf(separator, 1);
    while (at > 0) {
        const QString head = path.left(at);
        if (IsArchiveName(head) && IsFile(head)) {
            archive = head;
            entry = path.mid(at + 1);
            entry.replace(separator, QLatin1Char('/'));
            return !entry.isEmpty();
        }
        at = path.indexOf(separator, at + 1);
    }
    return false;
}
