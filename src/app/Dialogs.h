#pragma once

#include "app/KeyActions.h"
#include "app/TargetFolders.h"
#include "settings/DisplaySettings.h"
#include "settings/KeyBindings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// What the Key Setting dialog edits: the codes, and which actions wait for
// a key (kept from one opening to the next).
struct KeyDialogState {
    KeyBindings keys = DefaultKeyBindings(KeyBindingColumn());
    std::array<bool, kKeyActionCount> armed{};
};
// How a settings dialog ended: its record as it stands, and whether by OK.
template <typename Record> struct DialogEnd {
    Record record;
    bool ok = false;
};

// The bookmark window's fields, kept between openings, and the offset a new
// bookmark stores.
struct BookmarkFields {
    QString name, path;
    int offset = 0;
};
struct BookmarkEnd {
    BookmarkFields fields; // as they stand when the window closes
    bool load = false;     // Load Bookmark with a row chosen
    QString path;          // the chosen row's path
    int offset = 0;        // and its position
};

class Thumbnailer;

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
    // A box with the information icon that closes itself after timeoutMs,
    // or earlier when the user closes it. It returns at once and takes
    // neither the focus nor the reader's keys.
    virtual void Notice(const QString& text, const QString& caption, int timeoutMs) = 0;
    // The Path Setting dialog over a copy of the paths: what they are when it
    // closes (by OK, or by Cancel with the folders chosen by its pickers), or
    // nothing when it could not be shown.
    virtual std::optional<PathRecord> EditPaths(const PathRecord& paths) = 0;
    // The Display Setting dialog over a copy of the record; store is called
    // with the record at every OK, also one that leaves the dialog open.
    virtual std::optional<DialogEnd<DisplaySettings>>
    EditDisplaySettings(const DisplaySettings& record,
                        const std::function<void(const DisplaySettings&)>& store) = 0;
    // The Key Setting dialog over a copy of the codes and armed actions.
    virtual std::optional<DialogEnd<KeyDialogState>> EditKeys(const KeyDialogState& state) = 0;
    // The bookmark window; it adds and deletes bookmarks in bookmark.ini
    // while it is open.
    virtual BookmarkEnd Bookmarks(const BookmarkFields& fields) = 0;
    // The password of a locked book file; nothing on Cancel. Never kept.
    virtual std::optional<QString> AskPassword(const QString& book) = 0;
    // Go to Page: a number among a folder's count pages, current (0-based)
    // offered first; the index of the page typed, or nothing on Cancel.
    // What is no page number is refused in the dialog.
    virtual std::optional<int> AskPageNumber(int current, int count) = 0;
    // The Page Overview of pages, current selected, their thumbnails made
    // by thumbnails; the index of the page chosen, or nothing.
    virtual std::optional<int> ChoosePage(const QStringList& pages, int current,
                                          Thumbnailer& thumbnails) = 0;
};
