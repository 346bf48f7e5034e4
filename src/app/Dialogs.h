#pragma once

#include "fileops/Targets.h"

#include <QString>

#include <optional>

// Every dialog the viewer core opens. The widgets implement it with modal Qt
// dialogs; tests implement it once with scripted answers. A settings dialog
// takes a copy of its record and hands back the edited record, or nothing on
// Cancel; the core applies what it gets.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message box with an OK button.
    virtual void Message(const QString& text) = 0;
    // The modal folder picker titled "Please select a path", starting at
    // start; empty on Cancel.
    virtual QString ChooseFolder(const QString& start) = 0;
    // The file-open dialog starting in startFolder with Qt-style filters;
    // empty on Cancel.
    virtual QString ChooseImageFile(const QString& startFolder, const QString& filters) = 0;
    // A modal box with the information icon that closes itself after
    // timeoutMs, or earlier when the user closes it.
    virtual void Notice(const QString& text, const QString& caption, int timeoutMs) = 0;
    // The Path Setting dialog over a copy of the paths: what they are when it
    // closes (by OK, or by Cancel with the folders chosen by its pickers), or
    // nothing when it could not be shown.
    virtual std::optional<PathRecord> EditPaths(const PathRecord& paths) = 0;
};
