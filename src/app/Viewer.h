#pragma once

#include "app/Commands.h"
#include "app/Dialogs.h"
#include "fileops/Targets.h"
#include "imagelist/FolderWalk.h"
#include "imagelist/OpenAhead.h"
#include "input/InputSettings.h"
#include "input/KeyAction.h"
#include "input/ScrollModel.h"
#include "render/ImageSlots.h"
#include "render/ViewModes.h"
#include "settings/DisplaySettings.h"
#include "settings/KeyBindings.h"

#include <QSize>
#include <QString>

#include <functional>

class Dialogs;
class QPainter;
class ViewHost;

// The Open dialog's filters.
inline const char* const kOpenFilters = QT_TRANSLATE_NOOP(
    "Viewer", "All files (*);;JPEG files (*.jpg *.jpeg *.jpe *.jfif);;Png files (*.png);;"
              "Bitmap files (*.bmp *.dib *.rle);;"
              "All image file (*.jpg *.jpeg *.jpe *.jfif *.png *.bmp *.dib *.rle)");

// One view: the image list, the slots, the scroll position and the modes,
// and every action on them. The widget translates events into these calls;
// what a window must do goes through the host, every dialog through dialogs.
class Viewer {
public:
    // Loads both records from config.ini and takes the remembered image as
    // the anchor path.
    Viewer(ViewHost& host, Dialogs& dialogs);
    // Remembers the current image and offset for the next start.
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    void SetDialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }

    // What the view holds, for the widgets and for tests.
    const ImageList& Images() const { return walk_.Images(); }
    const QStringList& Folders() const { return walk_.Folders(); }
    const ImageSlots& Slots() const { return slots_; }
    const ScrollModel& Scroll() const { return scroll_; }
    const ViewModes& Modes() const { return modes_; }
    const InputSettings& Input() const { return input_; }
    const DisplaySettings& DisplayRecord() const { return displayRecord_; }
    const KeyBindings& KeyRecord() const { return keyRecord_; }
    const KeyBindings& Keys() const { return keys_; }
    int AutoSliderMode() const { return autoSliderMode_; }
    bool AutoSliderOn() const { return autoSliderOn_; }
    bool LoopInFolder() const { return loopInFolder_; }
    bool ClickToTop() const { return clickToTop_; }
    const TargetFolders& Targets() const { return targets_; }
    const QuickFolders& Quick() const { return quick_; }
    // What shows a folder in the file manager; tests put a recorder here.
    void SetFileManager(std::function<bool(const QString&)> show) {
        fileManager_ = std::move(show);
    }

    // Copies both records into the working settings and the stored offset
    // into the scroll position.
    void CopySettingsToView();
    // The first update: a document path opens from its top; without one the
    // anchor path opens at the current offset.
    void InitialUpdate(const QString& documentPath);
    // Starts on a worker the opening that InitialUpdate(documentPath) does,
    // so that the folder is listed while the window is built; that update
    // takes the result.
    void PrepareInitialUpdate(const QString& documentPath);
    void OpenPath(const QString& path);
    void OpenFolder(const QString& folder);
    // Makes the entry at index current at that offset (kBottomAlign: its
    // bottom on the window's bottom), with every slot loaded anew.
    void ShowImageAt(int index, int offset);
    // Empties every slot so that the next paint loads them anew.
    void DropSlots();

    // Paints the visible strip into a client area of that size and writes the
    // status texts.
    void Paint(QPainter& painter, QSize client);
    // The window changed size: every slot is scaled anew at the next paint.
    void Resized();

    // Runs a command of the table; false when the core has no action for it.
    bool Run(Cmd command);
    bool IsChecked(Cmd command) const;
    // A message box with an OK button.
    void Message(const QString& text);

    // The commands' actions.
    void OpenFileCommand();
    void BrowseFoldersCommand();
    void FullScreenCommand();
    // A fit or single-image mode command: every slot anew, the modes
    // stored unless store is false.
    void ChangeModes(void (ViewModes::*change)(), bool store = true);
    // A tear command: every slot anew, from the top of the current image.
    void ChangeTearMode(void (ViewModes::*change)());

    // Runs every action bound to the key code, in the fixed order, then the
    // built-in Home and End. The wheel, the timer, the stops of scrolling and
    // the folder commands run their actions through here too.
    void DispatchKey(quint32 code);
    // The key code bound to an action.
    quint32 KeyFor(KeyAction action) const;
    void RunKeyAction(KeyAction action);

    // The key actions.
    void NextImage();
    void PreviousImage();
    void NextFolder();
    void PreviousFolder();
    void ScrollUp();
    void ScrollDown();
    void PageUp();
    void PageDown();

    // Moves the strip by d pixels (16 bits; positive shows earlier content)
    // with the stops and crossings, and repaints.
    void ScrollBy(int d);
    // The same total in a short accelerating series of ScrollBy calls with a
    // repaint after each, when smooth scrolling is on.
    void SmoothScroll(int amount);

    // The wheel and the mouse, in client pixels.
    void Wheel(int delta, bool leftButtonOnly, bool rightButtonOnly);
    void LeftPress(int x, int y);
    void PointerMove(int x, int y);
    void LeftRelease();
    void RightDoubleClick(int x, int y);
    // Timer 1: one step of the running auto slider.
    void SliderTick();

    // The file actions: the current image moved or copied, or the current
    // folder moved, into a target folder; a notice confirms success.
    void MoveFileToPathA() { MoveFileTo(targets_.moveFileA); }
    void MoveFileToPathB() { MoveFileTo(targets_.moveFileB); }
    void CopyFileToPathA() { CopyFileTo(targets_.copyFileA); }
    void CopyFileToPathB() { CopyFileTo(targets_.copyFileB); }
    void MoveFolderToPathA() { MoveFolderTo(targets_.moveFolderA); }
    void MoveFolderToPathB() { MoveFolderTo(targets_.moveFolderB); }
    // Quick button 0..5: the same with a folder picked now, for one action.
    void QuickCommand(int button);
    // The Path Setting dialog, then the folder it names and its targets.
    void PathSettingsCommand();
    void ShowInFileManagerCommand();
    // The settings dialogs and the bookmarks.
    void DisplaySettingsCommand();
    void KeySettingsCommand();
    void BookmarksCommand();

    // Mode commands of the reading.
    void SetWheelMode(int mode);
    void ToggleSmoothScroll();
    void ToggleClickToTop() { clickToTop_ = !clickToTop_; }
    void ToggleLoopInFolder() { loopInFolder_ = !loopInFolder_; }
    void StartSlider(int mode);
    // Stops the auto slider (its mode stays, as the dialogs and Open leave it).
    void StopSlider();

private:
    void MoveFileTo(const QString& target);
    void CopyFileTo(const QString& target);
    void MoveFolderTo(const QString& target);
    void Done(const char* text);
    void Apply(ListChange change);
    void Show(ListChange change);
    void ReportScanNotes();
    void StoreModes() const;
    void Refresh();
    void WriteStatus();
    void PaintHint(QPainter& painter, QSize client);
    void EndSearch();
    QString InitialPath(const QString& documentPath) const;

    ViewHost& host_;
    Dialogs* dialogs_;

    FolderWalk walk_;
    OpenAhead ahead_;
    ImageSlots slots_;
    ScrollModel scroll_;
    ViewModes modes_;
    InputSettings input_;
    DisplaySettings displayRecord_; // edited by the display settings dialog
    KeyBindings keyRecord_;         // edited by the key settings dialog
    KeyBindings keys_;              // the working copy the dispatcher reads
    QSize client_;                  // as of the last paint
    int autoSliderMode_ = 0;
    // A long folder search is under way and the window says so.
    bool searching_ = false;
    bool autoSliderOn_ = false;
    bool loopInFolder_ = false;
    bool clickToTop_ = false;
    bool onLowerHalf_ = false;
    bool dragging_ = false;
    int lastX_ = 0, lastY_ = 0;
    TargetFolders targets_;
    QuickFolders quick_;
    PathRecord paths_; // the Path Setting dialog's, kept between its openings
    std::array<bool, 15> keysArmed_{};
    BookmarkFields bookmarkFields_;
    std::function<bool(const QString&)> fileManager_;
};
