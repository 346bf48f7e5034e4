#pragma once

#include "common/NaturalOrder.h"

#include "common/ImageNames.h"
#include "common/Paths.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Folders longer than this are refused by every scan: the file system's
// path limit of the platform folvane's folders first came from. A book and
// its chapters are refused by the folder that holds the book file, as a
// plain page is by its own: the paths inside a book are the archive's.
inline constexpr int kMaxFolderPathLength = 260;
inline const char* const kPathTooLongMessage =
    QT_TRANSLATE_NOOP("Viewer", "File path is too long and it is not supported.");

// What scans met that the user is told about: each refused long folder
// counts once. The caller shows the message; scans show nothing.
struct ScanNotes {
    int tooLong = 0;
    // A page in a format More Formats adds, opened on purpose while it is
    // off: the format whose pages were listed with it ("WebP").
    QString shownFormat;
    // The folder listed holds pages in a format More Formats adds, while it
    // is off ("WebP"); empty when it holds none.
    QString hiddenFormat;
};

struct BookPlace;
// Whether the book of place (or a chapter of it) is refused for the length
// of the folder its file is in; counted in notes when it is.
bool BookTooLong(const BookPlace& place, ScanNotes* notes);

// Identity of a directory (device or volume, and inode or file index), to
// keep a walk on one file system and out of loops. False when folder is not
// a directory that can be reached.
struct FolderId {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FolderId&) const = default;
};
bool IdentifyFolder(const QString& folder, FolderId& id);

enum class ListFilter { All, ImageFiles, Directories };

// Lists a folder without "." and ".." and without hidden folders (a name
// beginning with "."; the hidden attribute on Windows), sorted by name so
// that names the natural order ties keep one repeatable order. False when
// the folder cannot be read.
bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries,
                ListFilter filter = ListFilter::All);

// Appends the image files of folder (full paths). Neither clears nor sorts.
void ScanImageFiles(QStringList& list, const QString& folder, const QString& pattern,
                    ScanNotes* notes);
// One listing for both: appends folder's image files and its sub-folders
// (full paths, neither list sorted). False when it cannot be read.
bool ScanFolder(const QString& folder, QStringList& imageFiles, QStringList& subfolders,
                ScanNotes* notes);
// Appends the sub-folders of folder (full paths), then sorts the whole list.
void ScanSubfolders(const QString& folder, QStringList& list, ScanNotes* notes);
// Told which folder a long search is in, so that the window can say so: first
// once the search has run firstAfterMs, then at most every everyMs.
struct SearchProgress {
    std::function<void(const QString& folder)> report;
    int firstAfterMs = 250;
    int everyMs = 100;
};

// direction +1: the first, -1: the last folder of folder's sub-tree, in
// post-order, that directly holds an image file.
std::optional<QString> FindImageFolder(const QString& folder, int direction, ScanNotes* notes,
                                       const SearchProgress* progress = nullptr);
