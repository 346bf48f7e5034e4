// The viewer's file actions: moving and copying the current image or folder
// into preset folders, the quick commands, the Path Setting dialog.
#include "app/Viewer.h"

#include <QCoreApplication>

#include "app/Dialogs.h"
#include "app/ViewHost.h"
#include "common/Paths.h"
#include "fileops/FileManager.h"
#include "fileops/FileMoves.h"

namespace {

// The quick buttons in target order: the folder each remembers, the target
// it stands in for during one action, and that action.
struct QuickRow {
    QString QuickFolders::*remembered;
    QString TargetFolders::*target;
    KeyAction action;
};
constexpr QuickRow kQuickRows[kQuickButtonCount] = {
    {&QuickFolders::quickMoveFileA, &TargetFolders::moveFileA, KeyAction::MoveFileToPathA},
    {&QuickFolders::quickMoveFileB, &TargetFolders::moveFileB, KeyAction::MoveFileToPathB},
    {&QuickFolders::quickCopyFileA, &TargetFolders::copyFileA, KeyAction::CopyFileToPathA},
    {&QuickFolders::quickCopyFileB, &TargetFolders::copyFileB, KeyAction::CopyFileToPathB},
    {&QuickFolders::quickMoveFolderA, &TargetFolders::moveFolderA, KeyAction::MoveFolderToPathA},
    {&QuickFolders::quickMoveFolderB, &TargetFolders::moveFolderB, KeyAction::MoveFolderToPathB},
};

} // namespace

void Viewer::Done(const char* text) {
    // After the repaint, so that the new picture is behind the notice.
    dialogs_->Notice(QCoreApplication::translate("Viewer", text),
                     QCoreApplication::translate("Viewer", "Action Done"), 200);
}

void Viewer::MoveFileTo(const QString& target) {
    ImageList& images = walk_.Images();
    if (images.IsEmpty() || target.isEmpty() || !images.HasCurrent()) return;
    const QString source = images.CurrentPath();
    if (!MoveFileNoReplace(source, target + LastComponent(source))) return;
    // The following image takes the moved one's place, at the same offset.
    images.RemoveAt(images.CurrentIndex());
    if (images.CurrentIndex() > images.LastIndex())
        images.SetCurrentIndex(qMax(0, images.LastIndex()));
    Refresh();
    Done(QT_TRANSLATE_NOOP("Viewer", "Moved."));
}

void Viewer::CopyFileTo(const QString& target) {
    const ImageList& images = Images();
    if (images.IsEmpty() || target.isEmpty() || !images.HasCurrent()) return;
    const QString source = images.CurrentPath();
    if (!CopyFileNoReplace(source, target + LastComponent(source))) return;
    Refresh();
    Done(QT_TRANSLATE_NOOP("Viewer", "Copied."));
}

void Viewer::MoveFolderTo(const QString& target) {
    const ImageList& images = Images();
    if (images.IsEmpty() || target.isEmpty() || !images.HasCurrent()) return;
    const QString folder = FolderOf(images.CurrentPath());
    const QString leaf = LastComponent(folder);
    // The view steps to the next folder before this one goes.
    const ListChange stepped = walk_.NavigateFolder(+1);
    ReportScanNotes();
    if (MoveFolderNoReplace(folder + PathSeparator(), target + leaf + PathSeparator())) {
        // Without a next folder nothing is left to show.
        if (stepped == ListChange::Unchanged) walk_.Images().Clear();
        scroll_.SetOffset(0);
        Refresh();
        Done(QT_TRANSLATE_NOOP("Viewer", "Moved."));
        return;
    }
    if (stepped == ListChange::Unchanged) return; // still where it was
    const ListChange back = walk_.NavigateFolder(-1);
    if (back == ListChange::FromBottom) scroll_.RequestBottomAlign();
    Refresh();
}

void Viewer::QuickCommand(int button) {
    if (button < 0 || button >= kQuickButtonCount) return;
    const QuickRow& row = kQuickRows[button];
    QString& remembered = quick_.*row.remembered;
    if (remembered.isEmpty()) remembered = FolderOf(Images().AnchorPath());
    remembered = dialogs_->ChooseFolder(remembered);
    if (remembered.isEmpty()) return; // cancelled: the next use starts at the current folder
    host_.SetQuickTargetText(button, remembered);
    // The preset target stands aside for this one action.
    const QString kept = targets_.*row.target;
    targets_.*row.target = remembered;
    DispatchKey(KeyFor(row.action));
    targets_.*row.target = kept;
}

void Viewer::PathSettingsCommand() {
    StopSlider();
    if (!Images().IsEmpty()) paths_.openFolder = FolderOf(Images().CurrentPath());
    const QString before = paths_.openFolder;
    const std::optional<PathRecord> edited = dialogs_->EditPaths(paths_);
    if (!edited) return;
    paths_ = *edited;
    walk_.ClearFolders();
    if (!paths_.openFolder.isEmpty() && paths_.openFolder != before) OpenFolder(paths_.openFolder);
    targets_ = paths_.targets;
}

void Viewer::ShowInFileManagerCommand() {
    const QString folder = FolderOf(Images().AnchorPath());
    if (fileManager_)
        fileManager_(folder);
    else
        ShowInFileManager(folder);
}
