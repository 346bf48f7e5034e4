#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <initializer_list>
#include <string>
#include <vector>

// Writes archives for the tests through libarchive: entries in the order
// given, as stored. A size set on an entry is declared in its header
// whatever its bytes are.
struct ArchiveItem {
    QByteArray name; // the stored bytes of the path
    QByteArray bytes;
    enum Kind { File, Folder, Link } kind = File;
    qint64 modified = 0; // seconds since the epoch; 0: left unset
};

enum class ArchiveKind { ZipDeflate, ZipStored, ZipEncrypted, SevenZip, Tar };

inline bool MakeArchive(const QString& path, ArchiveKind kind, const std::vector<ArchiveItem>& items) {
    // Names go in as the bytes given, with no UTF-8 flag, as older
    // programs wrote them (in a UTF-8 locale libarchive would flag them).
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    struct Restore {
        const std::string& locale;
        ~Restore() { std::setlocale(LC_CTYPE, locale.c_str()); }
    } restore{locale};
    archive* a = archive_write_new();
    switch (kind) {
    case ArchiveKind::ZipDeflate: archive_write_set_format_zip(a); break;
    case ArchiveKind::ZipStored:
        archive_write_set_format_zip(a);
        archive_write_set_option(a, "zip", "compression", "store");
        break;
    case ArchiveKind::ZipEncrypted:
        archive_write_set_format_zip(a);
        archive_write_set_option(a, "zip", "encryption", "zipcrypt");
        archive_write_set_passphrase(a, "secret");
        break;
    case ArchiveKind::SevenZip: archive_write_set_format_7zip(a); break;
    case ArchiveKind::Tar: archive_write_set_format_pax_restricted(a); break;
    }
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(a);
        return false;
    }
    bool ok = true;
    for (const ArchiveItem& item : items) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, item.name.constData());
        archive_entry_set_perm(entry, 0644);
        if (item.modified != 0) archive_entry_set_mtime(entry, time_t(item.modified), 0);
        if (item.kind == ArchiveItem::Folder) {
            archive_entry_set_filetype(entry, AE_IFDIR);
        } else if (item.kind == ArchiveItem::Link) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_copy_symlink(entry, item.bytes.constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, item.bytes.size());
        }
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        if (item.kind == ArchiveItem::File && !item.bytes.isEmpty())
            ok = ok && archive_write_data(a, item.bytes.constData(), size_t(item.bytes.size())) ==
                           la_ssize_t(item.bytes.size());
        archive_entry_free(entry);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}
