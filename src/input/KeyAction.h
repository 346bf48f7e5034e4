#pragma once

#include <cstddef>

// The actions a key can be bound to. Their bindings, defaults, labels, order
// of dispatch and handlers are one table of the app (KeyActionTable).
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
    Count
};
inline constexpr std::size_t kKeyActionCount = std::size_t(KeyAction::Count);

// Keys that act whatever the bindings say, after them.
inline constexpr unsigned kKeyEnd = 35;
inline constexpr unsigned kKeyHome = 36;
