#pragma once

#include "input/KeyAction.h"

#include <QString>

#include <array>
#include <span>

class FileActions;
class PointerInput;
class Reader;
class ViewModes;
struct InputSettings;

// Every command of the program: the viewer's own (32773 to 32826) and the
// shell's. No command number is written anywhere else.
enum class Cmd : int {
    BrowseFiles = 32773,
    FitUserWidth = 32775,
    FitHeight = 32777,
    ActualSize = 32778,
    DisplaySettings = 32779,
    FullScreen = 32783,
    FitScreen = 32786,
    TearIfWider = 32787,
    KeySettings = 32788,
    PathSettings = 32789,
    WheelStep = 32791,
    SliderPage = 32793,
    PreviousFolder = 32794,
    NextFolder = 32795,
    SliderStep = 32796,
    LoopInFolder = 32798,
    MoveImageA = 32799,
    CopyImageA = 32800,
    MoveFolderA = 32802,
    BrowseFolders = 32804,
    Bookmarks = 32807,
    ClearRecent = 32808,
    ClickToTop = 32812,
    TearAlways = 32813,
    WheelScreen = 32814,
    WheelWithinImage = 32815,
    FitWholeWidth = 32816,
    WheelImage = 32817,
    MoveImageB = 32819,
    CopyImageB = 32820,
    MoveFolderB = 32821,
    SmoothScroll = 32822,
    ShowInFileManager = 32824,
    SingleImage = 32826,
    MoreFormats = 32830,
    BookPlaces = 32831,
    ClearReadingHistory = 32832,
    NextPage = 32833,
    PreviousPage = 32834,
    FirstPage = 32835,
    LastPage = 32836,
    GoToPage = 32837,
    PageOverview = 32838,
    FileNew = 57600,
    FileOpen = 57601,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    EditUndo = 57643,
    EditRedo = 57644,
    AppAbout = 57664,
    AppExit = 57665,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
};

// What the commands run on: the view's own actions and the units it routes
// to. The view implements it, and the table knows no more of the view than
// this.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // The units the rows call directly.
    virtual Reader& Reading() = 0;
    virtual const Reader& Reading() const = 0;
    virtual FileActions& Files() = 0;
    virtual PointerInput& Pointer() = 0;
    virtual const PointerInput& Pointer() const = 0;
    // What the check marks and the menu items' keys read.
    virtual const ViewModes& Modes() const = 0;
    virtual const InputSettings& Input() const = 0;
    virtual quint32 KeyFor(KeyAction action) const = 0;

    // Runs the key actions bound to the key of action.
    virtual void Press(KeyAction action) = 0;
    virtual void OpenFileCommand() = 0;
    virtual void BrowseFoldersCommand() = 0;
    virtual void FullScreenCommand() = 0;
    // A fit or single-image mode changed, stored unless store is false.
    virtual void ChangeModes(void (ViewModes::*change)(), bool store) = 0;
    virtual void ChangeTearMode(void (ViewModes::*change)()) = 0;
    virtual void QuickCommand(int button) = 0;
    virtual void PathSettingsCommand() = 0;
    virtual void DisplaySettingsCommand() = 0;
    virtual void KeySettingsCommand() = 0;
    virtual void BookmarksCommand() = 0;
    virtual void FirstPage() = 0;
    virtual void LastPage() = 0;
    virtual void GoToPageCommand() = 0;
    virtual void PageOverviewCommand() = 0;
    virtual void SetWheelMode(int mode) = 0;
    virtual void ToggleSmoothScroll() = 0;
    virtual void ToggleMoreFormats() = 0;
    virtual void ToggleBookPlaces() = 0;
    virtual void StartSlider(int mode) = 0;
};

// One command: its texts, its toolbar icon, what it does in the view
// and when it carries a check mark. The frame runs the rows without a core
// action itself.
struct CommandRow {
    Cmd id;
    const char* text;      // the string-table text: status tip and tooltip
    const char* menuLabel; // its menu item
    const char* icon;      // resource name under :/icons/ without ".svg"; null: not on the toolbar
    void (*run)(CommandTarget&); // null: run by the frame, or not built yet
    bool (*checked)(const CommandTarget&); // null: no check mark
    // The key the reading answers with the same action, shown in its menu
    // item; null: none, or a shortcut of the menu's own.
    quint32 (*key)(const CommandTarget&) = nullptr;
};

// A command's row, and the table's first rows: the 33 toolbar buttons, in
// toolbar order.
const CommandRow* FindCommand(Cmd id);
inline constexpr int kToolbarButtonCount = 33;
std::span<const CommandRow> ToolbarCommands();

// A command's menu label.
QString CommandMenuLabel(const CommandRow& row);
// The string-table text of a command.
QString CommandText(Cmd id);

// The quick move and copy buttons and the commands whose tips carry their
// target folders, in target order.
inline constexpr int kQuickButtonCount = 6;
inline constexpr Cmd kQuickCommands[kQuickButtonCount] = {Cmd::MoveImageA,  Cmd::MoveImageB,
                                                          Cmd::CopyImageA,  Cmd::CopyImageB,
                                                          Cmd::MoveFolderA, Cmd::MoveFolderB};

// The tooltip of a toolbar button: the command's text; a quick button's text
// is followed by ":" and its target folder. At most 79 characters.
QString ToolTipText(Cmd id, const std::array<QString, kQuickButtonCount>& quickTargets);
inline constexpr int kToolTipMaxLength = 79;

// The first text of the status panes 104 and 101 before any paint.
QString InitialSizesPaneText();
QString InitialPagePaneText();
