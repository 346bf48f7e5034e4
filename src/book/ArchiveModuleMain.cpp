// The archive module: the only code that links the archive library.
#include "book/ArchiveLibrary.h"
#include "common/ModuleExport.h"

// C linkage keeps the exported name unmangled, so the lookup by kArchiveSymbol finds it; the two
// must stay the same text.
extern "C" FOLVANE_EXPORT const ArchiveCalls* folvane_archive() {
    // Filled by position, so the order must match the fields of ArchiveCalls: two functions of one
    // type, such as the zip and 7zip ones, would swap without a compile error. Being static, the
    // table outlives the call.
    static const ArchiveCalls calls{
        &archive_read_new,
        &archive_read_free,
        &archive_read_support_filter_all,
        &archive_read_support_format_zip,
        &archive_read_support_format_7zip,
        &archive_read_support_format_rar,
        &archive_read_support_format_rar5,
        &archive_read_support_format_tar,
        &archive_read_open_filename,
        &archive_read_next_header,
        &archive_read_has_encrypted_entries,
        &archive_read_data,
        &archive_error_string,
        &archive_entry_pathname_utf8,
        &archive_entry_pathname,
        &archive_entry_filetype,
        &archive_entry_is_encrypted,
        &archive_entry_sparse_count,
        &archive_entry_size_is_set,
        &archive_entry_size,
        &archive_entry_mtime_is_set,
        &archive_entry_mtime,
    };
    return &calls;
}
