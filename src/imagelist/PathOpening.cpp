/*
 * Turns a path into the view's image list, subfolder list, current index and scroll offset.
 * OpenPath lists an image file's folder through ListFolderOfFile and hands other paths to
 * OpenFolder. The lists are cleared before it is known whether images will be found, so an
 * Unchanged result can still leave them emptied.
 */
#include "imagelist/PathOpening.h"

#include "imagelist/FolderScan.h"

namespace {

const QString kAllFiles = QStringLiteral("*.*");

} // namespace

bool ListFolderOfFile(ImageList& images, const QString& file, ViewHost* host) {
    images.imagePaths.clear();
    if (!HasSeparator(file)) return false;
    ScanImageFiles(images.imagePaths, FolderOf(file), kAllFiles, host);
    SortPathList(images.imagePaths);
    // Looked up after the sort, which moves entries; an empty scan gives index 0.
    const qsizetype at = images.imagePaths.indexOf(file);
    images.currentIndex = int(at < 0 ? images.imagePaths.size() : at);
    return true;
}

OpenOutcome OpenPath(ImageList& images, FolderList& folders, int& scrollOffset, const QString& path,
                     ViewHost* host) {
    if (path.isEmpty()) return OpenOutcome::Unchanged;
    folders.folderPaths.clear();
    if (!IsImageName(path)) return OpenFolder(images, folders, scrollOffset, path, host);

    // An image file: list its folder. A folder that no longer holds images
    // leaves the index and anchor as they were.
    const int keptIndex = images.currentIndex;
    if (!ListFolderOfFile(images, path, host) || images.IsEmpty()) {
        // The listing set the index to 0 for an empty folder. The index goes back, but the image
        // list stays empty.
        images.currentIndex = keptIndex;
        return OpenOutcome::Unchanged;
    }
    images.anchorPath = images.imagePaths.first();
    return OpenOutcome::Reload;
}

OpenOutcome OpenFolder(ImageList& images, FolderList& folders, int& scrollOffset,
                       const QString& folder, ViewHost* host) {
    folders.folderPaths.clear();
    // The subfolders are those of the folder asked for; the images come from found, which may lie
    // deeper.
    ScanSubfolders(folder, folders.folderPaths, host);
    images.imagePaths.clear();
    images.currentIndex = 0;
    const std::optional<QString> found = FindImageFolder(folder, +1, host);
    if (!found) return OpenOutcome::Unchanged;
    ScanImageFiles(images.imagePaths, *found, kAllFiles, host);
    SortPathList(images.imagePaths);
    images.currentIndex = 0;
    scrollOffset = 0;
    images.anchorPath = images.imagePaths.value(0);
    return OpenOutcome::Reload;
}
