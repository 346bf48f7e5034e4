#pragma once

#include "fileops/FileMoves.h"
#include "fileops/Targets.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class Dialogs;
class Reader;
class ViewHost;
struct KeyActionRow;
enum class KeyAction;

// What the reader is told when moving or copying source into target failed.
QString FailureText(FileOpResult result, const QString& source, const QString& target);

// The folders last chosen with each quick button (0..5), never stored.
using QuickFolders = std::array<QString, 6>;

// The file actions: the current image moved or copied, or its folder moved,
// into a target folder (a notice confirms success); the quick buttons that
// pick a target for one action; the Path Setting dialog that sets the
// targets; the file manager.
class FileActions {
public:
    FileActions(Reader& reader, ViewHost& host, Dialogs& dialogs);

    void SetDialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }
    const TargetFolders& Targets() const { return targets_; }
    const QuickFolders& Quick() const { return quick_; }
    // What shows a folder in the file manager; tests put a recorder here.
    void SetFileManager(std::function<bool(const QString&)> show) {
        fileManager_ = std::move(show);
    }

    // The file action of a key action's row, onto its target.
    void Act(const KeyActionRow& row);
    // Quick button 0..5: a folder picked now stands in for the button's
    // target while dispatch runs the keys bound to its action.
    void QuickCommand(int button, const std::function<void(KeyAction)>& dispatch);
    // The Path Setting dialog, then the folder it names and its targets.
    void EditPaths();
    void ShowInFileManager();

private:
    // The current image's path, when there is one and a target to act on.
    std::optional<QString> CurrentImageFor(const QString& target) const;
    void MoveFileTo(const QString& target);
    void CopyFileTo(const QString& target);
    void MoveFolderTo(const QString& target);
    void Done(const char* text);
    // A passive notice that says why an action failed.
    void Failed(const QString& text);

    Reader& reader_;
    ViewHost& host_;
    Dialogs* dialogs_;
    TargetFolders targets_;
    QuickFolders quick_;
    PathRecord paths_; // the Path Setting dialog's, kept between its openings
    std::function<bool(const QString&)> fileManager_;
};
