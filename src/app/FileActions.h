#pragma once

#include "app/KeyActions.h"
#include "app/TargetFolders.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class Dialogs;
class Reader;
struct Page;
class ViewHost;
struct FileOpResult;
struct KeyActionRow;
enum class KeyAction;

// What the reader is told when moving or copying source into target failed.
QString FailureText(FileOpResult result, const QString& source, const QString& target);

// The folders last chosen with each quick button (0..5), never stored.
using QuickFolders = std::array<QString, 6>;

// A file action done in this run, as undo and redo need it.
struct FileRecord {
    FileAction action = FileAction::None;
    QString from;   // the page or folder where it was
    QString to;     // where it went
    QString page;   // the page shown then
    int offset = 0; // and the place on it
    std::optional<unsigned> bits; // a moved page's permission bits before it went
};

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

    // The run's history of file actions (the last kHistoryLength): Undo takes
    // the last one back by the same safe routes and shows its page where it
    // was; Redo does it again. Each says why when it cannot.
    static constexpr std::size_t kHistoryLength = 100;
    void Undo();
    void Redo();
    // The Edit menu's item: "&Undo Move p12.jpg to Keep" (an & of a name
    // doubled), or empty with nothing to undo; the same for Redo.
    QString UndoText() const;
    QString RedoText() const;

private:
    // The current page, when there is one and a target to act on, with its
    // book as the book file is now.
    std::optional<Page> CurrentImageFor(const QString& target) const;
    // A page its book cannot hand out as a file of its own: its move or
    // copy is refused, with why.
    bool Refused(const char* why);
    void MoveFileTo(const QString& target);
    void CopyFileTo(const QString& target);
    void MoveFolderTo(const QString& target);
    // Moves the archive book the page shown is in, as one file.
    void MoveBookTo(const QString& archive, const QString& target, const QString& page);
    // Runs move, which takes away leaving, the folder or book that holds
    // page (shown at offset): the view steps past it first, and back on a
    // failure.
    FileOpResult MoveShown(const QString& page, int offset, const QString& leaving,
                           const std::function<FileOpResult()>& move);
    // Runs a record's action again (redo) or backwards (undo).
    FileOpResult Again(const FileRecord& record);
    FileOpResult RunAgain(const FileRecord& record);
    FileOpResult Back(const FileRecord& record);
    void Record(FileRecord record);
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
    std::vector<FileRecord> done_, undone_;
};
