// The bookmark reader: any file gives at most one bookmark per numbered
// section, and the names proposed from what it holds are made without fault.
#include "FuzzCheck.h"

#include "settings/Bookmarks.h"
#include "settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IniFile ini;
    ini.Parse(FuzzBytes(data, size));
    const QList<Bookmark> bookmarks = BookmarksIn(ini);
    FUZZ_CHECK(bookmarks.size() <= kMaxBookmarks);
    int index = 0;
    for (const Bookmark& bookmark : bookmarks) {
        static_cast<void>(LeadingInteger(bookmark.offsetText));
        static_cast<void>(DefaultBookmarkName(bookmark.path, ++index));
    }
    return 0;
}
