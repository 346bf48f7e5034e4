#pragma once

#include "app/TargetFolders.h"
#include "settings/KeyBindings.h"

#include <span>

// What the reading actions of the keys run on: the view implements it, and
// the table knows no more of the view than this.
class KeyActionTarget {
public:
    virtual ~KeyActionTarget() = default;

    virtual void PreviousImage() = 0;
    virtual void NextImage() = 0;
    virtual void PreviousFolder() = 0;
    virtual void NextFolder() = 0;
    virtual void ScrollUp() = 0;
    virtual void ScrollDown() = 0;
    virtual void PageUp() = 0;
    virtual void PageDown() = 0;
    virtual void FullScreenCommand() = 0;
    // The first page of the folder from its top, the last one on the
    // window's bottom.
    virtual void FirstPage() = 0;
    virtual void LastPage() = 0;
};

// What a file action does with the current image or its folder.
enum class FileAction { None, MoveFile, CopyFile, MoveFolder };

// Where the Key Setting dialog shows an action's button: its control id, and
// its column (0 left, 1 right) and row.
struct KeyDialogPlace {
    int id;
    int column, row;
};

// One key action: its binding in config.ini, its Key Setting label and
// button, and what it does: a reading action runs on the view; a file
// action acts on its target folder, for which its quick button (0..5) can
// stand in for one action.
struct KeyActionRow {
    KeyBindingEntry binding;
    const char* label;
    KeyDialogPlace place;
    void (*run)(KeyActionTarget&) = nullptr;
    FileAction file = FileAction::None;
    QString TargetFolders::*target = nullptr;
    int quickButton = -1;

    KeyAction Action() const { return binding.action; }
};

// Every key action, in the order the dispatcher compares their bindings.
std::span<const KeyActionRow> KeyActionTable();

// A key that acts whatever the bindings say, after them (Home, End): not
// rebound, not stored.
struct FixedKeyRow {
    quint32 code;
    void (*run)(KeyActionTarget&);
};
std::span<const FixedKeyRow> FixedKeyTable();
// The row whose action quick button 0..5 stands in for.
const KeyActionRow* QuickButtonRow(int button);
// The binding column of the table.
std::span<const KeyBindingEntry> KeyBindingColumn();
