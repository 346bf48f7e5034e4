#pragma once

// The fifteen actions a key can be bound to, in the order the dispatcher
// compares their bindings.
enum class KeyAction {
    PreviousImage,
    NextImage,
    ScrollUp,
    ScrollDown,
    PreviousFolder,
    NextFolder,
    PageUp,
    PageDown,
    ToggleFullScreen,
    MoveFileToPathA,
    CopyFileToPathA,
    MoveFileToPathB,
    CopyFileToPathB,
    MoveFolderToPathA,
    MoveFolderToPathB,
};

// Keys that act whatever the bindings say, after them.
inline constexpr unsigned kKeyEnd = 35;
inline constexpr unsigned kKeyHome = 36;
