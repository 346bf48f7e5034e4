#pragma once

#include <QString>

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
};
