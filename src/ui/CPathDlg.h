#pragma once

#include "app/Dialogs.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;

// The Path Setting dialog: the folder to show and the six target folders,
// each typed or picked. A folder picked with Browse takes effect at once,
// Cancel included; typed text only with OK.
class CPathDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kPickerTitle = QT_TR_NOOP("Please select a path");
    // A folder picker: the start folder and the owner; empty on Cancel.
    using Picker = std::function<QString(const QString& start, QWidget* owner)>;

    CPathDlg(const PathRecord& paths, Picker picker, QWidget* parent = nullptr);

    // The paths as they stand: after OK the fields, otherwise what they were
    // with the picked folders.
    const PathRecord& Paths() const { return paths_; }
    // The edit field or Browse button by its control id (1006 to 1020).
    QWidget* Control(int id) const;

    // A modal folder chooser starting at initialPath; the chosen folder's
    // full path, or an empty text on Cancel.
    static QString BrowseFolder(const QString& initialPath, QWidget* owner = nullptr);

    void accept() override;

private:
    struct Line {
        int edit, browse;
        QString PathRecord::*member; // null: the target field below
        QString TargetFolders::*target;
    };
    static const std::array<Line, 7>& Lines();
    QString& Member(const Line& line);
    void Browse(const Line& line);

    PathRecord paths_;
    Picker picker_;
    std::array<QLineEdit*, 7> edits_{};
};
