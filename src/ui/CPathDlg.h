#pragma once

#include <QDialog>

// The path settings dialog. Its folder picker serves every caller that asks
// for a folder.
class CPathDlg : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    static constexpr const char* kPickerTitle = "Please select a path";

    // A modal folder chooser starting at initialPath; the chosen folder's
    // full path, or an empty text on Cancel. Owned by the dialog while it
    // is open, by no window otherwise.
    static QString BrowseFolder(const QString& initialPath, QWidget* owner = nullptr);
};
