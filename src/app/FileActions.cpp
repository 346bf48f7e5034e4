#include "app/FileActions.h"

#include "app/Dialogs.h"
#include "app/KeyActions.h"
#include "app/Reader.h"
#include "app/ViewHost.h"
#include "common/Paths.h"
#include "fileops/FileManager.h"
#include "fileops/FileMoves.h"

#include <QCoreApplication>

FileActions::FileActions(Reader& reader, ViewHost& host, Dialogs& dialogs)
    : reader_(reader), host_(host), dialogs_(&dialogs) {}

void FileActions::Act(const KeyActionRow& row) {
    const QString& target = targets_.*row.target;
    switch (row.file) {
    case FileAction::None: return;
    case FileAction::MoveFile: MoveFileTo(target); return;
    case FileAction::CopyFile: CopyFileTo(target); return;
    case FileAction::MoveFolder: MoveFolderTo(target); return;
    }
}

void FileActions::Done(const char* text) {
    // After the repaint, so that the new picture is behind the notice.
    dialogs_->Notice(QCoreApplication::translate("Viewer", text),
                     QCoreApplication::translate("Viewer", "Action Done"), 200);
}

std::optional<QString> FileActions::CurrentImageFor(const QString& target) const {
    const ImageList& images = reader_.Images();
    if (images.IsEmpty() || target.isEmpty() || !images.HasCurrent()) return std::nullopt;
    return images.CurrentPath();
}

void FileActions::MoveFileTo(const QString& target) {
    const std::optional<QString> source = CurrentImageFor(target);
    if (!source || !MoveFileNoReplace(*source, target + LastComponent(*source)).Done()) return;
    reader_.RemoveCurrent();
    Done(QT_TRANSLATE_NOOP("Viewer", "Moved."));
}

void FileActions::CopyFileTo(const QString& target) {
    const std::optional<QString> source = CurrentImageFor(target);
    if (!source || !CopyFileNoReplace(*source, target + LastComponent(*source)).Done()) return;
    reader_.Refresh();
    Done(QT_TRANSLATE_NOOP("Viewer", "Copied."));
}

void FileActions::MoveFolderTo(const QString& target) {
    const std::optional<QString> image = CurrentImageFor(target);
    if (!image) return;
    const QString folder = FolderOf(*image);
    const QString leaf = LastComponent(folder);
    // The view steps to the next folder before this one goes.
    const ListChange stepped = reader_.StepAwayFromFolder();
    if (MoveFolderNoReplace(folder + PathSeparator(), target + leaf + PathSeparator()).Done()) {
        reader_.FolderMoved(stepped);
        Done(QT_TRANSLATE_NOOP("Viewer", "Moved."));
        return;
    }
    reader_.FolderStayed(stepped);
}

void FileActions::QuickCommand(int button, const std::function<void(KeyAction)>& dispatch) {
    const KeyActionRow* row = QuickButtonRow(button);
    if (!row) return;
    QString& remembered = quick_[std::size_t(button)];
    if (remembered.isEmpty()) remembered = FolderOf(reader_.Images().AnchorPath());
    remembered = dialogs_->ChooseFolder(remembered);
    if (remembered.isEmpty()) return; // cancelled: the next use starts at the current folder
    host_.SetQuickTargetText(button, remembered);
    // The preset target stands aside for this one action.
    const QString kept = targets_.*row->target;
    targets_.*row->target = remembered;
    dispatch(row->Action());
    targets_.*row->target = kept;
}

void FileActions::EditPaths() {
    const ImageList& images = reader_.Images();
    if (!images.IsEmpty()) paths_.openFolder = FolderOf(images.CurrentPath());
    const QString before = paths_.openFolder;
    const std::optional<PathRecord> edited = dialogs_->EditPaths(paths_);
    if (!edited) return;
    paths_ = *edited;
    reader_.ClearFolders();
    if (!paths_.openFolder.isEmpty() && paths_.openFolder != before)
        reader_.OpenFolder(paths_.openFolder);
    targets_ = paths_.targets;
}

void FileActions::ShowInFileManager() {
    const QString folder = FolderOf(reader_.Images().AnchorPath());
    if (fileManager_)
        fileManager_(folder);
    else
        ::ShowInFileManager(folder);
}
