#pragma once

#include "fileops/Targets.h"
#include "settings/KeyBindings.h"

#include <span>

class Viewer;

// What a file action does with the current image or its folder.
enum class FileAction { None, MoveFile, CopyFile, MoveFolder };

// Where the Key Setting dialog shows an action's button: its control id, and
// its column (0 left, 1 right) and row.
struct KeyDialogPlace {
    int id;
    int column, row;
};

// One key action: its binding in config.ini, its Key Setting label and
// button, and what it does: a reading action runs on the viewer; a file
// action acts on its target folder, for which its quick button (0..5) can
// stand in for one action.
struct KeyActionRow {
    KeyBindingEntry binding;
    const char* label;
    KeyDialogPlace place;
    void (*run)(Viewer&) = nullptr;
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
    void (*run)(Viewer&);
};
std::span<const FixedKeyRow> FixedKeyTable();
const KeyActionRow& KeyActionRowOf(KeyAction action);
// The row whose action quick button 0..5 stands in for.
const KeyActionRow* QuickButtonRow(int button);
// The binding column of the table.
std::span<const KeyBindingEntry> KeyBindingColumn();
