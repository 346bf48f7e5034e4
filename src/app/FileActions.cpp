#include "app/FileActions.h"

#include "app/Dialogs.h"
#include "app/KeyActions.h"
#include "app/Reader.h"
#include "app/ViewHost.h"
#include "common/ViewerTexts.h"
#include "common/NativeNames.h"
#include "common/Paths.h"
#include "fileops/FileManager.h"
#include "fileops/FileMoves.h"
#include "fileops/Targets.h"
#include "book/Book.h"
#include "book/Page.h"
#include "input/StripModel.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

// The reader and host are held by reference and must outlive this object; the dialogs are held by
// pointer so that SetDialogs can exchange them later.
FileActions::FileActions(Reader& reader, ViewHost& host, Dialogs& dialogs)
    : reader_(reader), host_(host), dialogs_(&dialogs) {}

void FileActions::Act(const KeyActionRow& row) {
    const QString& target = targets_.*row.target;
    // A missing target is reported only while an image is current. Without one the key stays
    // silent, because CurrentImageFor turns the action away as well.
    if (row.file != FileAction::None && target.isEmpty() && reader_.Images().HasCurrent()) {
        Failed(QCoreApplication::translate(
            "Viewer", "No folder is set for this key: choose one in Path Settings."));
        return;
    }
    switch (row.file) {
    case FileAction::None: return;
    case FileAction::MoveFile: MoveFileTo(target); return;
    case FileAction::CopyFile: CopyFileTo(target); return;
    case FileAction::MoveFolder: MoveFolderTo(target); return;
    }
}

// The callers mark their literals with QT_TRANSLATE_NOOP, so the text is found for translation
// there but looked up here, at the time of display.
void FileActions::Done(const char* text) {
    // After the repaint, so that the new picture is behind the notice.
    dialogs_->Notice(QCoreApplication::translate("Viewer", text),
                     QCoreApplication::translate("Viewer", "Action Done"), 200);
}

namespace {

// A page copied out of an archive is read whole into memory first.
constexpr qint64 kMaxArchivePageBytes = qint64(256) << 20;

} // namespace

namespace {

// Whether a FAT or exFAT volume can hold a file of that name: those refuse
// some characters and a name ending in a dot or a space.
bool FatCanHold(const QString& name) {
    // Control characters are refused along with the listed ones: "what?.jpg" fails on its question
    // mark.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringView(u"\"*/:<>?\\|").contains(c)) return false;
    // Only the end of the whole name counts: "Vol. 1" passes, "Vol. 1." does not.
    return !name.endsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' '));
}

} // namespace

QString FailureText(FileOpResult result, const QString& source, const QString& target) {
    QString leaf = LastComponent(source);
    if (leaf.startsWith(PathSeparator())) leaf.remove(0, 1);
    const QString name = DisplayName(leaf);
    const QString folder = DisplayName(target);
    // A name the target's file system refuses reads as a refusal of the
    // folder (EACCES through FUSE) or as a bad argument (EINVAL from the
    // kernel's vfat and exfat): said as it is when the folder can be written.
    const bool refusedName = result.error == EINVAL || result.error == EACCES || result.error == EPERM;
    if (refusedName && !FatCanHold(leaf) && QFileInfo(target).isWritable())
        return ViewerTexts::tr("FAT volumes cannot hold the name %1: they refuse \" * : < > ? \\ | and a name "
                  "ending in a dot or a space.")
            .arg(name);
    switch (result.error) {
    case EEXIST: return ViewerTexts::tr("%1 is already in %2: nothing was replaced.").arg(name, folder);
    case ENOENT:
    case ENOTDIR:
        if (!QFileInfo(target).isDir()) return ViewerTexts::tr("The folder %1 does not exist.").arg(folder);
        return ViewerTexts::tr("%1 is no longer there.").arg(name);
    case EACCES:
    case EPERM:
    case EROFS: return ViewerTexts::tr("The folder %1 cannot be written to.").arg(folder);
    case ENOSPC: return ViewerTexts::tr("The disk holding %1 is full.").arg(folder);
    case EXDEV: return ViewerTexts::tr("%1 is on another drive: a folder moves only within one drive.").arg(folder);
    case EINVAL:
        if (IsWithin(target, source)) return ViewerTexts::tr("A folder cannot be moved into itself.");
        return ViewerTexts::tr("%1 could not be put in %2: %3").arg(name, folder, qt_error_string(result.error));
    default: return ViewerTexts::tr("%1 could not be put in %2: %3").arg(name, folder, qt_error_string(result.error));
    }
}

void FileActions::Failed(const QString& text) {
    dialogs_->Notice(text, ViewerTexts::tr("Action Failed"), 3000);
}

namespace {

// A page copied to destination, never replacing: a page of an archive book
// (its book as the file is now) is written out from its entry's bytes.
FileOpResult CopyPage(const Page& source, const QString& destination) {
    if (!source.book) return CopyFileNoReplace(source.path, destination);
    const std::optional<QByteArray> bytes = source.book->Read(source.entry, kMaxArchivePageBytes);
    // The copy keeps its entry's time, as a copy of a file keeps the file's.
    return bytes ? WriteFileNoReplace(*bytes, destination, source.book->Modified(source.entry))
                 : FileOpResult{EIO};
}

// A page named in the run's history: the book it was in may have moved or
// changed since, so the path is looked up as it is now.
Page PageOfRecord(const QString& path) {
    return ResolvePage(path);
}

} // namespace

std::optional<Page> FileActions::CurrentImageFor(const QString& target) const {
    const ImageList& images = reader_.Images();
    if (images.IsEmpty() || target.isEmpty() || !images.HasCurrent()) return std::nullopt;
    Page page = images.CurrentPage();
    // A book gone or changed since it was listed is acted on as it is now.
    page.book = page.BookNow();
    if (!page.book) page.entry.clear();
    return page;
}

bool FileActions::Refused(const char* why) {
    if (!why) return false;
    Failed(ViewerTexts::tr(why));
    return true;
}

void FileActions::MoveFileTo(const QString& target) {
    const std::optional<Page> page = CurrentImageFor(target);
    if (!page || (page->book && Refused(page->book->MoveRefusal()))) return;
    const QString& source = page->path;
    const QString destination = target + LastComponent(source);
    const int offset = reader_.Scroll().Offset();
    const std::optional<unsigned> bits = PermissionBits(source);
    const FileOpResult result = MoveFileNoReplace(source, destination);
    if (!result.Done()) {
        Failed(FailureText(result, source, target));
        return;
    }
    reader_.RemoveCurrent();
    Record({FileAction::MoveFile, source, destination, source, offset, bits});
    Done(QT_TRANSLATE_NOOP("Viewer", "Moved."));
}

void FileActions::CopyFileTo(const QString& target) {
    const std::optional<Page> page = CurrentImageFor(target);
    if (!page || (page->book && Refused(page->book->CopyRefusal()))) return;
    const QString& source = page->path;
    const QString destination = target + LastComponent(source);
    const FileOpResult result = CopyPage(*page, destination);
    if (!result.Done()) {
        Failed(FailureText(result, source, target));
        return;
    }
    reader_.Refresh();
    Record({FileAction::CopyFile, source, destination, source, reader_.Scroll().Offset(), std::nullopt});
    Done(QT_TRANSLATE_NOOP("Viewer", "Copied."));
}

void FileActions::MoveFolderTo(const QString& target) {
    const std::optional<Page> page = CurrentImageFor(target);
    if (!page) return;
    const QString& image = page->path;
    if (page->book) {
        MoveBookTo(page->book->Path(), target, image);
        return;
    }
    const QString folder = FolderOf(image);
    const QString destination = target + LastComponent(folder);
    const int offset = reader_.Scroll().Offset();
    const FileOpResult result = MoveShown(image, offset, folder, [&] {
        return MoveFolderNoReplace(folder + PathSeparator(), destination + PathSeparator());
    });
    if (!result.Done()) {
        Failed(FailureText(result, folder, target));
        return;
    }
    reader_.Places().Moved(folder, destination);
    Record({FileAction::MoveFolder, folder, destination, image, offset, std::nullopt});
    Done(QT_TRANSLATE_NOOP("Viewer", "Moved."));
}

void FileActions::MoveBookTo(const QString& archive, const QString& target, const QString& page) {
    // The archive file as a whole, by the safe route of a page.
    const QString destination = target + LastComponent(archive);
    const int offset = reader_.Scroll().Offset();
    const std::optional<unsigned> bits = PermissionBits(archive);
    const FileOpResult result =
        MoveShown(page, offset, archive, [&] { return MoveFileNoReplace(archive, destination); });
    if (!result.Done()) {
        Failed(FailureText(result, archive, target));
        return;
    }
    reader_.Places().Moved(archive, destination);
    // Recorded as MoveFile because an archive is a single file. Here the page differs from the
    // moved path, and Undo needs it to show the same page inside the book again.
    Record({FileAction::MoveFile, archive, destination, page, offset, bits});
    Done(QT_TRANSLATE_NOOP("Viewer", "Moved."));
}

FileOpResult FileActions::MoveShown(const QString& page, int offset, const QString& leaving,
                                    const std::function<FileOpResult()>& move) {
    // The view steps to the next folder past the one that goes, first.
    const ListChange stepped = reader_.StepAwayFrom(leaving);
    // The step made above must be settled by exactly one of the two calls below: FolderMoved after
    // a success, FolderStayed with the old page and offset after a failure.
    const FileOpResult result = move();
    if (result.Done())
        reader_.FolderMoved(stepped);
    else
        reader_.FolderStayed(stepped, page, offset); // the same page, at the same place
    return result;
}

// The 101st record pushes out the oldest. A new action also empties undone_, since the redo steps
// in it were made for the disk as it stood before.
void FileActions::Record(FileRecord record) {
    done_.push_back(std::move(record));
    if (done_.size() > kHistoryLength) done_.erase(done_.begin());
    undone_.clear();
}

FileOpResult FileActions::Back(const FileRecord& record) {
    FileOpResult result;
    switch (record.action) {
    case FileAction::None: return result;
    case FileAction::MoveFile:
        result = MoveFileNoReplace(record.to, record.from);
        // Back from a volume without permission bits (FAT): its own again.
        if (result.Done() && record.bits) SetPermissionBits(record.from, *record.bits);
        break;
    case FileAction::CopyFile: {
        const Page page = PageOfRecord(record.from);
        if (!page.book) return RemoveIdenticalCopy(record.to, record.from);
        const std::optional<QByteArray> bytes = page.book->Read(page.entry, kMaxArchivePageBytes);
        return bytes ? RemoveCopyHolding(record.to, *bytes) : FileOpResult{EIO};
    }
    case FileAction::MoveFolder:
        result = MoveFolderNoReplace(record.to + PathSeparator(), record.from + PathSeparator());
        break;
    }
    if (!result.Done()) return result;
    // A book's place goes back with it; then back where it was, shown as it was.
    if (record.action == FileAction::MoveFolder || IsBookName(record.from))
        reader_.Places().Moved(record.to, record.from);
    reader_.ShowPlace(record.page, record.offset);
    return result;
}

FileOpResult FileActions::Again(const FileRecord& record) {
    const FileOpResult result = RunAgain(record);
    // A book's place goes with it again (a TIFF is known for a book where
    // it lies now).
    if (result.Done() && (record.action == FileAction::MoveFolder ||
                          (record.action == FileAction::MoveFile && IsBookName(record.to))))
        reader_.Places().Moved(record.from, record.to);
    return result;
}

FileOpResult FileActions::RunAgain(const FileRecord& record) {
    const QString current = reader_.Images().CurrentPath();
    switch (record.action) {
    case FileAction::None: return {};
    case FileAction::CopyFile: return CopyPage(PageOfRecord(record.from), record.to);
    case FileAction::MoveFolder: {
        const auto move = [&] {
            return MoveFolderNoReplace(record.from + PathSeparator(), record.to + PathSeparator());
        };
        // Read in it or in a folder inside it: the view steps past it first.
        if (IsWithin(current, record.from))
            return MoveShown(current, reader_.Scroll().Offset(), record.from, move);
        return move();
    }
    case FileAction::MoveFile: {
        // The book being read: the view steps on first, as for a folder.
        const std::shared_ptr<const Book> book = reader_.Images().CurrentPage().BookNow();
        if (book && book->Path() == record.from)
            return MoveShown(current, reader_.Scroll().Offset(), record.from,
                             [&] { return MoveFileNoReplace(record.from, record.to); });
        const FileOpResult result = MoveFileNoReplace(record.from, record.to);
        if (!result.Done()) return result;
        if (current == record.from)
            reader_.RemoveCurrent();
        else if (reader_.Images().Paths().contains(record.from))
            reader_.ShowPlace(current, reader_.Scroll().Offset()); // listed anew, without it
        return result;
    }
    }
    return {};
}

void FileActions::Undo() {
    if (done_.empty()) return;
    const FileRecord record = done_.back();
    const FileOpResult result = Back(record);
    if (!result.Done()) {
        if (result.error == EBUSY)
            Failed(ViewerTexts::tr("The copy %1 has changed since it was made: it was kept.")
                       .arg(DisplayName(record.to)));
        else
            Failed(FailureText(result, record.to, FolderOf(record.from)));
        return;
    }
    done_.pop_back();
    undone_.push_back(record);
    Done(QT_TRANSLATE_NOOP("Viewer", "Undone."));
}

void FileActions::Redo() {
    if (undone_.empty()) return;
    const FileRecord record = undone_.back();
    const FileOpResult result = Again(record);
    if (!result.Done()) {
        Failed(FailureText(result, record.from, FolderOf(record.to)));
        return;
    }
    undone_.pop_back();
    // Pushed directly instead of through Record, which would clear undone_ and lose the redo steps
    // still waiting.
    done_.push_back(record);
    Done(QT_TRANSLATE_NOOP("Viewer", "Redone."));
}

namespace {

QString Describe(const FileRecord& record) {
    auto leaf = [](const QString& path) {
        QString name = LastComponent(path);
        if (name.startsWith(PathSeparator())) name.remove(0, 1);
        // Shown in a menu item, where a single & would mark a mnemonic.
        return DisplayName(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    const QString target = leaf(FolderOf(record.to));
    switch (record.action) {
    case FileAction::None: break;
    case FileAction::MoveFile: return ViewerTexts::tr("Move %1 to %2").arg(leaf(record.from), target);
    case FileAction::CopyFile: return ViewerTexts::tr("Copy %1 to %2").arg(leaf(record.from), target);
    case FileAction::MoveFolder: return ViewerTexts::tr("Move Folder %1 to %2").arg(leaf(record.from), target);
    }
    return QString();
}

} // namespace

QString FileActions::UndoText() const {
    return done_.empty() ? QString() : ViewerTexts::tr("&Undo %1").arg(Describe(done_.back()));
}

QString FileActions::RedoText() const {
    return undone_.empty() ? QString() : ViewerTexts::tr("&Redo %1").arg(Describe(undone_.back()));
}

void FileActions::QuickCommand(int button, const std::function<void(KeyAction)>& dispatch) {
    const KeyActionRow* row = QuickButtonRow(button);
    // A button without a row ends here, before its number is used as an index into the six entries
    // of quick_.
    if (!row) return;
    // A reference, so the folder picked below is kept in quick_ and the picker starts there next
    // time.
    QString& remembered = quick_[std::size_t(button)];
    if (remembered.isEmpty()) remembered = FolderOf(reader_.Images().AnchorPath());
    remembered = dialogs_->ChooseFolder(remembered);
    if (remembered.isEmpty()) return; // cancelled: the next use starts at the current folder
    host_.SetQuickTargetText(button, remembered);
    // The preset target stands aside for this one action.
    const QString kept = targets_.*row->target;
    targets_.*row->target = remembered;
    // The action has to run before dispatch returns, because the next line puts the preset target
    // back.
    dispatch(row->Action());
    targets_.*row->target = kept;
}

void FileActions::EditPaths() {
    const ImageList& images = reader_.Images();
    if (!images.IsEmpty()) paths_.openFolder = FolderOf(images.CurrentPath());
    // Taken after the current folder was filled in, so closing the dialog with that folder
    // unchanged does not open it again.
    const QString before = paths_.openFolder;
    const std::optional<PathRecord> edited = dialogs_->EditPaths(paths_);
    if (!edited) return;
    paths_ = *edited;
    reader_.ClearFolders();
    if (!paths_.openFolder.isEmpty() && paths_.openFolder != before)
        reader_.OpenFolder(paths_.openFolder);
    // The new targets take effect only when the dialog gave back a record; otherwise the function
    // has returned and the old ones stay.
    targets_ = paths_.targets;
}

void FileActions::ShowInFileManager() {
    // A page in a book: the book file, selected in its folder.
    const QString folder = reader_.HolderOnDisk();
    // A function set by SetFileManager goes first. The fallback needs its leading colons, as this
    // member hides the free function of the same name.
    if (fileManager_)
        fileManager_(folder);
    else
        ::ShowInFileManager(folder);
}
