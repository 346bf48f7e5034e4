#pragma once

#include <QString>

#include <array>

// The string-table text of a command, empty for numbers without one.
QString CommandText(int command);

// One button of the main toolbar, in toolbar order, with its View menu item.
struct ToolbarCommand {
    int command;
    const char* icon;      // resource name under :/icons/, without ".svg"
    const char* menuLabel; // its item in the View menu
    bool checkable;        // carries a check mark
};
inline constexpr int kToolbarButtonCount = 33;
const std::array<ToolbarCommand, kToolbarButtonCount>& ToolbarCommands();

// Command numbers: the viewer's own (32773 to 32826) and the shell's.
enum Command : int {
    kCmdBrowseFiles = 32773,
    kCmdFitUserWidth = 32775,
    kCmdFitHeight = 32777,
    kCmdActualSize = 32778,
    kCmdFullScreen = 32783,
    kCmdFitScreen = 32786,
    kCmdTearIfWider = 32787,
    kCmdWheelStep = 32791,
    kCmdSliderPage = 32793,
    kCmdSliderStep = 32796,
    kCmdBrowseFolders = 32804,
    kCmdClearRecent = 32808,
    kCmdTearAlways = 32813,
    kCmdWheelScreen = 32814,
    kCmdWheelWithinImage = 32815,
    kCmdFitWholeWidth = 32816,
    kCmdWheelImage = 32817,
    kCmdSmoothScroll = 32822,
    kCmdSingleImage = 32826,
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFilePrintSetup = 57606,
    kCmdFilePrint = 57607,
    kCmdFilePrintPreview = 57609,
    kCmdAppAbout = 57664,
    kCmdAppExit = 57665,
};

// The quick move and copy buttons (toolbar positions 26 to 31) and the
// commands whose texts their tips carry.
inline constexpr int kQuickButtonCount = 6;
inline constexpr int kQuickCommands[kQuickButtonCount] = {32799, 32819, 32800, 32820, 32802, 32821};

// The tooltip of a toolbar button: the command's text; a quick button's text
// is followed by ":" and its target folder. At most 79 characters.
QString ToolTipText(int command, const std::array<QString, kQuickButtonCount>& quickTargets);
inline constexpr int kToolTipMaxLength = 79;

// The first text of the status panes 104 and 101 before any paint.
QString InitialSizesPaneText();
QString InitialPagePaneText();
