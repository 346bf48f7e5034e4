#include "imagelist/FolderWalk.h"

namespace {

const QString kAllFiles = QStringLiteral("*.*");

QStringList SortedImagesOf(const QString& folder, ScanNotes* notes) {
    QStringList paths;
    ScanImageFiles(paths, folder, kAllFiles, notes);
    SortPathList(paths);
    return paths;
}

} // namespace

bool FolderWalk::ListFolderOfFile(const QString& file) {
    images_.Clear();
    if (!HasSeparator(file)) return false;
    images_.SetPaths(SortedImagesOf(FolderOf(file), &notes_));
    const qsizetype at = images_.Paths().indexOf(file);
    images_.SetCurrentIndex(int(at < 0 ? images_.Count() : at));
    return true;
}

ListChange FolderWalk::OpenPath(const QString& path) {
    notes_ = {};
    if (path.isEmpty()) return ListChange::Unchanged;
    folderPaths_.clear();
    if (!IsImageName(path)) return OpenFolder(path);

    // An image file: list its folder. A folder that no longer holds images
    // leaves the index and anchor as they were.
    const int keptIndex = images_.CurrentIndex();
    if (!ListFolderOfFile(path) || images_.IsEmpty()) {
        images_.SetCurrentIndex(keptIndex);
        return ListChange::Unchanged;
    }
    images_.SetAnchorPath(images_.Paths().first());
    return ListChange::Reload;
}

ListChange FolderWalk::OpenFolder(const QString& folder) {
    notes_ = {};
    folderPaths_.clear();
    ScanSubfolders(folder, folderPaths_, &notes_);
    images_.Clear();
    images_.SetCurrentIndex(0);
    const std::optional<QString> found = FindImageFolder(folder, +1, &notes_);
    if (!found) return ListChange::Unchanged;
    images_.SetPaths(SortedImagesOf(*found, &notes_));
    images_.SetAnchorPath(images_.PathAt(0));
    return ListChange::FromTop;
}

ListChange FolderWalk::OpenFileInItsFolder(const QString& file) {
    notes_ = {};
    images_.SetAnchorPath(file);
    // The file is not tested for an image extension.
    return ListFolderOfFile(file) ? ListChange::FromTop : ListChange::Unchanged;
}
