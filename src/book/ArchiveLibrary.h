#pragma once

#include <archive.h>
#include <archive_entry.h>

// The archive library lives in a module of its own, loaded at the first
// book read as a stream: it and the compression, crypto and XML libraries
// it pulls in are mapped by no start that shows a folder. The headers give
// only the types and constants; every call goes through this table, which
// the module fills with the library's own functions.
struct ArchiveCalls {
    decltype(&archive_read_new) readNew;
    decltype(&archive_read_free) readFree;
    decltype(&archive_read_support_filter_all) supportFilterAll;
    decltype(&archive_read_support_format_zip) supportZip;
    decltype(&archive_read_support_format_7zip) support7zip;
    decltype(&archive_read_support_format_rar) supportRar;
    decltype(&archive_read_support_format_rar5) supportRar5;
    decltype(&archive_read_support_format_tar) supportTar;
    decltype(&archive_read_open_filename) openFilename;
    decltype(&archive_read_next_header) nextHeader;
    decltype(&archive_read_has_encrypted_entries) hasEncryptedEntries;
    decltype(&archive_read_data) readData;
    decltype(&archive_error_string) errorString;
    decltype(&archive_entry_pathname_utf8) entryPathnameUtf8;
    decltype(&archive_entry_pathname) entryPathname;
    decltype(&archive_entry_filetype) entryFiletype;
    decltype(&archive_entry_is_encrypted) entryIsEncrypted;
    decltype(&archive_entry_sparse_count) entrySparseCount;
    decltype(&archive_entry_size_is_set) entrySizeIsSet;
    decltype(&archive_entry_size) entrySize;
    decltype(&archive_entry_mtime_is_set) entryMtimeIsSet;
    decltype(&archive_entry_mtime) entryMtime;
};

// The module's one symbol: the table.
using ArchiveCallsGetter = const ArchiveCalls* (*)();
inline constexpr char kArchiveSymbol[] = "folvane_archive";

// The table, the module loaded on the first call (from any thread);
// nullptr when the module is missing.
const ArchiveCalls* ArchiveLibrary();
