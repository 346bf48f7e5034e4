#pragma once

#include "imagelist/NaturalOrder.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ViewHost;

// Folders longer than this are refused by every scan.
inline constexpr int kMaxFolderPathLength = 260;
inline const char* const kPathTooLongMessage = "File path is too long and it is not supported.";

inline QChar PathSeparator() {
#ifdef _WIN32
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

// The text before the last separator; empty when there is none. An empty
// folder text stands for the root.
QString FolderOf(const QString& path);
QString JoinPath(const QString& folder, const QString& name);
bool HasSeparator(const QString& path);

// True when the ASCII-lower-cased text holds one of the six image extensions
// after its first character.
bool IsImageName(const QString& text);
// True when the text after the last "." of a file name begins with one of the
// six image extensions.
bool HasImageExtension(const QString& fileName);

enum class ListFilter { All, ImageFiles, Directories };

// Lists a folder without "." and "..", sorted by name so that names the
// natural order ties keep one repeatable order. False when the folder cannot
// be read.
bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries,
                ListFilter filter = ListFilter::All);

// Appends the image files of folder (full paths). Neither clears nor sorts.
void ScanImageFiles(QStringList& list, const QString& folder, const QString& pattern,
                    ViewHost* host);
// Appends the sub-folders of folder (full paths), then sorts the whole list.
void ScanSubfolders(const QString& folder, QStringList& list, ViewHost* host);
// direction +1: the first, -1: the last folder of folder's sub-tree, in
// post-order, that directly holds an image file.
std::optional<QString> FindImageFolder(const QString& folder, int direction, ViewHost* host);
