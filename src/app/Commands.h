#pragma once

#include <QString>

#include <array>
#include <span>

class Viewer;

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

// One command: its texts, its toolbar icon, what it does in the viewer core
// and when it carries a check mark. The frame runs the rows without a core
// action itself.
struct CommandRow {
    Cmd id;
    const char* text;      // the string-table text: status tip and tooltip
    const char* menuLabel; // its menu item
    const char* icon;      // resource name under :/icons/ without ".svg"; null: not on the toolbar
    void (*run)(Viewer&);  // null: run by the frame, or not built yet
    bool (*checked)(const Viewer&); // null: no check mark
    // The key the reading answers with the same action, shown in its menu
    // item; null: none, or a shortcut of the menu's own.
    quint32 (*key)(const Viewer&) = nullptr;
};

// The whole table: the 33 toolbar buttons first, in toolbar order.
std::span<const CommandRow> CommandTable();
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
