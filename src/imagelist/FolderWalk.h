#pragma once

#include "imagelist/FolderScan.h"
#include "imagelist/ImageList.h"

// What an opening or a step did to the list: Unchanged leaves the view as it
// was; the others replaced the list or the index, and the view must drop its
// slots and repaint. FromTop and FromBottom ask for the new image to be
// shown from its top or with its bottom on the window's bottom.
enum class ListChange { Unchanged, Reload, FromTop, FromBottom };

// The image list of the current folder and the ways to replace it: opening
// a path, a file or a folder. Scans count what the user must be told in the
// notes of the last call.
class FolderWalk {
public:
    const ImageList& Images() const { return images_; }
    ImageList& Images() { return images_; }
    const QStringList& Folders() const { return folderPaths_; }
    // What the scans of the last call met.
    const ScanNotes& Notes() const { return notes_; }

    // An image file opens its folder with that file current; any other path
    // is opened as a folder. Unchanged when nothing with images was found.
    ListChange OpenPath(const QString& path);
    // The first folder of folder's sub-tree that holds images, from its
    // first image (FromTop), or Unchanged.
    ListChange OpenFolder(const QString& folder);
    // Lists the folder of file and makes file current (one past the end when
    // the scan did not list it); the anchor becomes file. The folder list
    // stays. Unchanged, with the list emptied, when file has no folder part.
    ListChange OpenFileInItsFolder(const QString& file);

private:
    bool ListFolderOfFile(const QString& file);

    ImageList images_;
    QStringList folderPaths_;
    ScanNotes notes_;
};
