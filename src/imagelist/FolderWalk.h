#pragma once

#include "imagelist/FolderScan.h"
#include "imagelist/ImageList.h"

#include <utility>

// What an opening or a step did to the list. Unchanged leaves the view as it
// was. Reload, FromTop and FromBottom replaced the list or moved the index by
// other than one: the view drops its slots and repaints, keeping its offset,
// showing the new image from its top, or with its bottom on the window's
// bottom. MovedForward and MovedBack moved the index by one: the slots shift
// and the new image shows from its top.
enum class ListChange { Unchanged, Reload, FromTop, FromBottom, MovedForward, MovedBack };

// The image list of the current folder and the ways to replace it: opening
// a path, a file or a folder. Scans count what the user must be told in the
// notes of the last call.
class FolderWalk {
public:
    const ImageList& Images() const { return images_; }
    ImageList& Images() { return images_; }
    const QStringList& Folders() const { return folderPaths_; }
    void ClearFolders() { folderPaths_.clear(); }
    // What the scans of the last call met.
    // Handed over once: what the next call meets is noted afresh.
    ScanNotes TakeNotes() { return std::exchange(notes_, {}); }
    // Told where a long search for a folder with images is.
    void SetSearchProgress(SearchProgress progress) { progress_ = std::move(progress); }
    const SearchProgress& Progress() const { return progress_; }

    // An image file opens its folder with that file current; any other path
    // is opened as a folder. Unchanged when nothing with images was found:
    // the list, its folders and the anchor stay as they were.
    ListChange OpenPath(const QString& path);
    // The first folder of folder's sub-tree that holds images, from its
    // first image (FromTop), or Unchanged.
    ListChange OpenFolder(const QString& folder);
    // Lists the folder of file and makes file current (when the scan did not
    // list it, the page that sorts after it, or the last); the anchor becomes
    // file. The folder list stays. Unchanged, with everything as it was, when
    // the folder holds no images or file has no folder part. A file chosen
    // on purpose in a format More Formats adds is listed while it is off.
    ListChange OpenFileInItsFolder(const QString& file, bool onPurpose = false);

    // The image steps; at either end of the folder they wrap around with
    // loop on, and go on to the neighbouring folder with it off.
    ListChange NextImage(bool loop);
    ListChange PreviousImage(bool loop);
    // The next folder's first image; the previous folder's first image.
    ListChange NextFolder();
    ListChange PreviousFolder();
    // Replaces the list with the images of the next (+1) or previous (-1)
    // folder that holds images: FromTop at its first image, or FromBottom at
    // its last. A walk that finds none leaves everything as it was.
    ListChange NavigateFolder(int direction);
    // The first folder with images after folder and everything in it (a
    // folder, a book, or a chapter of one), as NavigateFolder(+1) goes on
    // from there: what a reader of folder moves on to when it goes away.
    ListChange StepPast(const QString& folder);

    // The walk never climbs above this folder: the user's home folder for a
    // folder inside it, else the root of the file system holding it.
    static QString WalkLimit(const QString& folder);
    // For tests: where the walk stops climbing instead of the home folder.
    static void SetHomeFolder(const QString& folder);

private:
    // Runs an opening; one that finds no images leaves everything as it was.
    template <typename Open> ListChange Keeping(Open open);
    ListChange OpenFolderHere(const QString& folder);
    // An archive book, or a chapter in one, from its first page; Unchanged
    // when it holds none.
    ListChange OpenBook(const QString& book);
    bool ListFolderOfFile(const QString& file, bool onPurpose = false);
    // Adds file's folder's pages of file's format when More Formats is off
    // and file is one of them; false when it is not.
    bool TakeFormatOf(const QString& file);
    ListChange Step(int direction, const QString& leaving);
    // One step of the walk, from the anchor's folder, or past leaving and
    // all it holds; false when it ran out of folders.
    bool Walk(int direction, const QString& leaving);
    // The images of folder, sorted, into the list; false when it has none.
    bool TakeImagesOf(const QString& folder);

    ImageList images_;
    QStringList folderPaths_;
    ScanNotes notes_;
    SearchProgress progress_;
};
