#pragma once

#include <QString>
#include <QStringList>

// The image files of the current folder in natural order and the position of
// the current one. currentIndex may stand one past the end (a path that the
// scan did not list); readers go through the bounds-checked accessors.
struct ImageList {
    QStringList imagePaths;
    int currentIndex = 0;
    QString anchorPath;

    int Count() const { return int(imagePaths.size()); }
    bool IsEmpty() const { return imagePaths.isEmpty(); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    bool HasCurrent() const { return Has(currentIndex); }
    // The entry at index, or an empty text outside the list.
    QString PathAt(int index) const { return Has(index) ? imagePaths.at(index) : QString(); }
    QString CurrentPath() const { return PathAt(currentIndex); }
};

// The sub-folders of one folder in natural order.
struct FolderList {
    QStringList folderPaths;
};
