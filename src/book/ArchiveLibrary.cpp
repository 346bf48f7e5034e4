/*
 * Looks up the module's table once, in a thread-safe static; a null result is kept too, so a
 * missing module is warned about once and not retried.
 */
#include "book/ArchiveLibrary.h"

#include "common/Modules.h"

#include <QtGlobal>

const ArchiveCalls* ArchiveLibrary() {
    static const ArchiveCalls* const calls = [] {
        const auto table = reinterpret_cast<ArchiveCallsGetter>(LoadModuleSymbol("folvane_archive", kArchiveSymbol));
        if (!table) qWarning("folvane: the archive module is missing: 7z, RAR and tar books are not read");
        return table ? table() : nullptr;
    }();
    return calls;
}
