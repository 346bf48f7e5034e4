#pragma once

#include <QString>

#include <array>

// The string-table text of a command, empty for numbers without one.
QString CommandText(int command);

// One button of the main toolbar, in toolbar order.
struct ToolbarCommand {
    int command;
    const char* icon; // resource name under :/icons/, without ".svg"
};
inline constexpr int kToolbarButtonCount = 33;
const std::array<ToolbarCommand, kToolbarButtonCount>& ToolbarCommands();

// Framework command numbers the shell uses.
enum FrameCommand : int {
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFilePrint = 57607,
    kCmdFilePrintPreview = 57609,
    kCmdFilePrintSetup = 57606,
    kCmdAppExit = 57665,
    kCmdAppAbout = 57664,
    kCmdClearRecent = 32808,
    kCmdBrowseFiles = 32773,
    kCmdBrowseFolders = 32804,
    kCmdFullScreen = 32783,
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
