#include "imagelist/FolderWalk.h"

#include "book/Book.h"

#include <QDir>

#include <algorithm>

namespace {

const QString kAllFiles = QStringLiteral("*.*");

// One listing: a folder's files, or the pages of the book they are in.
struct Listed {
    QStringList paths;
    std::shared_ptr<const Book> book;
};

Listed SortedImagesOf(const QString& folder, ScanNotes* notes) {
    // A book or a chapter in one: its own pages, in reading order. Here a
    // walk steps into a book: the list keeps the book its pages are in.
    if (const std::optional<BookPlace> book = FindBookFolder(folder)) {
        if (BookTooLong(*book, notes)) return {};
        return {book->book->PagesIn(book->entry), book->book};
    }
    Listed listed;
    ScanImageFiles(listed.paths, folder, kAllFiles, notes);
    SortPathList(listed.paths);
    return listed;
}

void Take(ImageList& images, Listed listed) {
    images.SetPaths(std::move(listed.paths), std::move(listed.book));
}

} // namespace

template <typename Open> ListChange FolderWalk::Keeping(Open open) {
    notes_ = {};
    const ImageList kept = images_;
    const QStringList keptFolders = folderPaths_;
    const ListChange change = open();
    if (change == ListChange::Unchanged) {
        images_ = kept;
        folderPaths_ = keptFolders;
    }
    return change;
}

bool FolderWalk::ListFolderOfFile(const QString& file, bool onPurpose) {
    images_.Clear();
    if (!HasSeparator(file)) return false;
    Take(images_, SortedImagesOf(FolderOf(file), &notes_));
    qsizetype at = images_.Paths().indexOf(file);
    // A page of an archive book: its chapter's pages, in their reading order.
    if (images_.InBook()) {
        images_.SetCurrentIndex(int(qMax<qsizetype>(at, 0)));
        return true;
    }
    if (at < 0 && onPurpose && TakeFormatOf(file)) at = images_.Paths().indexOf(file);
    if (at < 0) {
        // Not listed (gone, or not an image): the page that took its place
        // in the natural order, the last one past the end.
        const QStringList& paths = images_.Paths();
        at = std::partition_point(
                 paths.begin(), paths.end(),
                 [&file](const QString& p) { return CompareNatural(p, file) <= 0; }) -
             paths.begin();
        at = qMin(at, qsizetype(qMax(0, images_.LastIndex())));
    }
    images_.SetCurrentIndex(int(at));
    return true;
}

bool FolderWalk::TakeFormatOf(const QString& file) {
    // A file opened on purpose in a format More Formats adds is shown with
    // its folder's pages of that format, even while the rule is off.
    const QString format = MoreFormats() ? QString() : MoreFormatName(file);
    if (format.isEmpty()) return false;
    const QString folder = FolderOf(file);
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return false;
    QStringList paths = images_.Paths();
    for (const FolderEntry& e : entries)
        if (e.IsRegular() && MoreFormatName(e.name) == format) paths << JoinPath(folder, e.name);
    if (!paths.contains(file)) return false;
    SortPathList(paths);
    images_.SetPaths(paths); // a folder's files, in no book
    notes_.shownFormat = format;
    return true;
}

ListChange FolderWalk::OpenPath(const QString& path) {
    return Keeping([&] {
        if (path.isEmpty()) return ListChange::Unchanged;
        folderPaths_.clear();
        if (FindBookFolder(path)) return OpenBook(path);
        if (!IsImageName(path) && !MoreFormats() && !MoreFormatName(path).isEmpty() &&
            ListFolderOfFile(path, true) && images_.CurrentPath() == path) {
            images_.SetAnchorPath(path);
            return ListChange::Reload;
        }
        if (!IsPagePath(path)) return OpenFolderHere(path);
        // An image file: list its folder.
        if (!ListFolderOfFile(path) || images_.IsEmpty()) return ListChange::Unchanged;
        images_.SetAnchorPath(images_.Paths().first());
        return ListChange::Reload;
    });
}

ListChange FolderWalk::OpenFolder(const QString& folder) {
    return Keeping([&] { return OpenFolderHere(folder); });
}

ListChange FolderWalk::OpenFolderHere(const QString& folder) {
    folderPaths_.clear();
    // One listing gives the sub-folders and, for the common book without
    // any, the pages too.
    QStringList files;
    ScanFolder(folder, files, folderPaths_, &notes_);
    SortPathList(folderPaths_);
    images_.Clear();
    images_.SetCurrentIndex(0);
    const std::optional<QString> found =
        folderPaths_.isEmpty() ? (files.isEmpty() ? std::nullopt : std::optional<QString>(folder))
                               : FindImageFolder(folder, +1, &notes_, &progress_);
    if (!found) return ListChange::Unchanged;
    if (*found == folder) {
        SortPathList(files);
        images_.SetPaths(files);
    } else {
        notes_.hiddenFormat.clear();
        Take(images_, SortedImagesOf(*found, &notes_));
    }
    images_.SetAnchorPath(images_.PathAt(0));
    return ListChange::FromTop;
}

ListChange FolderWalk::OpenBook(const QString& book) {
    images_.Clear();
    images_.SetCurrentIndex(0);
    const std::optional<QString> chapter = FindImageFolder(book, +1, &notes_, &progress_);
    if (!chapter || !TakeImagesOf(*chapter)) return ListChange::Unchanged;
    folderPaths_.clear();
    images_.SetAnchorPath(images_.Paths().first());
    return ListChange::FromTop;
}

ListChange FolderWalk::OpenFileInItsFolder(const QString& file, bool onPurpose) {
    return Keeping([&] {
        // An archive book chosen as a file opens at its first page.
        if (FindBookFolder(file)) return OpenBook(file);
        // The file is not tested for an image extension.
        if (!ListFolderOfFile(file, onPurpose) || images_.IsEmpty()) return ListChange::Unchanged;
        images_.SetAnchorPath(file);
        return ListChange::FromTop;
    });
}

namespace {

QString& HomeFolder() {
    static QString home = [] {
        QString path = QDir::toNativeSeparators(QDir::homePath());
        while (path.size() > 1 && path.endsWith(PathSeparator())) path.chop(1);
        return path;
    }();
    return home;
}

// Where child stands among siblings for a step in direction d: its own
// place, or, when it is no longer listed (moved away while it was read),
// the place it held in the natural order, so that the step goes on to the
// sibling that followed (or preceded) it.
int PlaceAmong(const QStringList& siblings, const QString& child, int d) {
    const qsizetype at = siblings.indexOf(child);
    if (at >= 0) return int(at);
    const qsizetype after =
        std::partition_point(siblings.begin(), siblings.end(),
                             [&child](const QString& s) { return CompareNatural(s, child) < 0; }) -
        siblings.begin();
    return int(d > 0 ? after - 1 : after);
}


} // namespace

void FolderWalk::SetHomeFolder(const QString& folder) {
    HomeFolder() = folder;
}

QString FolderWalk::WalkLimit(const QString& folder) {
    const QString& home = HomeFolder();
    if (!home.isEmpty() && home != QString(PathSeparator()) && IsWithin(folder, home)) return home;
    // The mount point: the highest folder on the same device.
    QString top = folder;
    FolderId here;
    if (!IdentifyFolder(top, here)) return top;
    while (!top.isEmpty()) {
        const QString up = FolderOf(top);
        FolderId above;
        if (!IdentifyFolder(up, above) || above.device != here.device) break;
        top = up;
    }
    return top;
}

bool FolderWalk::TakeImagesOf(const QString& folder) {
    // What the folder hides is noted only for the folder shown.
    ScanNotes notes;
    Take(images_, SortedImagesOf(folder, &notes));
    notes_.tooLong += notes.tooLong;
    if (images_.IsEmpty()) return false;
    notes_.hiddenFormat = notes.hiddenFormat;
    return true;
}

ListChange FolderWalk::NavigateFolder(int direction) {
    return Step(direction, QString());
}

ListChange FolderWalk::StepPast(const QString& folder) {
    return Step(+1, folder);
}

ListChange FolderWalk::Step(int direction, const QString& leaving) {
    return Keeping([&] {
        if (!Walk(direction, leaving)) return ListChange::Unchanged;
        if (direction > 0) {
            images_.SetCurrentIndex(0);
            images_.SetAnchorPath(images_.Paths().first());
            return ListChange::FromTop;
        }
        images_.SetCurrentIndex(images_.LastIndex());
        images_.SetAnchorPath(images_.Paths().last());
        return ListChange::FromBottom;
    });
}

bool FolderWalk::Walk(int d, const QString& leaving) {
    const QString anchor = leaving.isEmpty() ? images_.AnchorPath() : leaving;
    if (anchor.isEmpty() || !HasSeparator(anchor)) return false;
    // A book and its chapters are walked as folders of those names; the
    // limit and the file system are those of the folder holding the book.
    const QString start = leaving.isEmpty() ? FolderOf(anchor) : leaving;
    const std::optional<BookPlace> book = FindBookFolder(start);
    const QString realStart = book ? FolderOf(book->book->Path()) : start;
    const QString limit = WalkLimit(realStart);
    FolderId startId;
    const bool known = IdentifyFolder(realStart, startId);
    // Sub-folders on another file system are passed over; a book is on its
    // folder's.
    auto sameDevice = [&](const QString& folder) {
        FolderId id;
        return !known || IsBookName(folder) || (book && folder.startsWith(book->book->Path() + PathSeparator())) ||
               (IdentifyFolder(folder, id) && id.device == startId.device);
    };
    // The first (or last) folder with images in the sub-tree of each of
    // entries from pos on (or back from pos), in post-order.
    auto searchFrom = [&](const QStringList& entries, int pos) {
        for (; pos >= 0 && pos < entries.size(); pos += d) {
            const QString& entry = entries.at(pos);
            if (!sameDevice(entry)) continue;
            const std::optional<QString> found = FindImageFolder(entry, d, &notes_, &progress_);
            images_.Clear();
            images_.SetCurrentIndex(0);
            if (found && TakeImagesOf(*found)) {
                folderPaths_ = entries;
                return true;
            }
        }
        return false;
    };

    // The walk is the post-order of the tree: a folder's sub-folders before
    // its own images. Backward it is the same order reversed, so that a step
    // back returns to where a step forward came from: before a folder's own
    // images come its sub-folders, from the last. A book's own top-level
    // pages (its cover) come before its chapters instead.
    const bool startIsBookTop = book && book->entry.isEmpty();
    if (leaving.isEmpty() && (d < 0) != startIsBookTop) {
        QStringList children;
        if (book)
            children = book->book->Chapters(book->entry);
        else
            ScanSubfolders(start, children, &notes_);
        if (searchFrom(children, d < 0 ? int(children.size()) - 1 : 0)) return true;
    }
    for (QString child = start; child != limit && !child.isEmpty();) {
        const QString parent = FolderOf(child);
        QStringList siblings;
        ScanSubfolders(parent, siblings, &notes_);
        if (searchFrom(siblings, PlaceAmong(siblings, child, d) + d)) return true;
        // Past the parent's last sub-folder come its own images; before the
        // first chapter of a book, the book's own pages.
        const std::optional<BookPlace> parentBook = IsBookName(parent) ? FindBook(parent) : std::nullopt;
        if ((d > 0) != (parentBook && parentBook->entry.isEmpty())) {
            images_.Clear();
            if (TakeImagesOf(parent)) {
                folderPaths_ = siblings;
                return true;
            }
        }
        child = parent;
    }
    return false;
}

ListChange FolderWalk::NextImage(bool loop) {
    if (images_.IsEmpty()) return ListChange::Unchanged;
    if (images_.CurrentIndex() >= images_.LastIndex()) {
        if (!loop) return NavigateFolder(+1);
        images_.SetCurrentIndex(0);
        return ListChange::Reload;
    }
    images_.SetCurrentIndex(images_.CurrentIndex() + 1);
    return ListChange::MovedForward;
}

ListChange FolderWalk::PreviousImage(bool loop) {
    if (images_.CurrentIndex() <= 0) {
        if (!loop) return NavigateFolder(-1);
        if (images_.IsEmpty()) return ListChange::Unchanged;
        images_.SetCurrentIndex(images_.LastIndex());
        return ListChange::Reload;
    }
    images_.SetCurrentIndex(images_.CurrentIndex() - 1);
    return ListChange::MovedBack;
}

ListChange FolderWalk::NextFolder() {
    return NavigateFolder(+1);
}

ListChange FolderWalk::PreviousFolder() {
    const ListChange change = NavigateFolder(-1);
    if (change == ListChange::Unchanged) return change;
    images_.SetCurrentIndex(0); // the anchor stays the last image: the same folder
    return ListChange::FromTop;
}
