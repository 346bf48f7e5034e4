#pragma once

#include "app/CommandTable.h"
#include "imagelist/ImageList.h"
#include "render/ImageSlots.h"
#include "settings/DisplaySettings.h"
#include "settings/KeyBindings.h"

#include <QString>

class QPainter;
class ViewHost;

// A scroll offset asking the next paint to align the current image's bottom
// with the window's bottom.
inline constexpr int kBottomAlign = -1000000;

// The Open dialog's filters.
inline const char* const kOpenFilters =
    "All files (*);;JPEG files (*.jpg *.jpeg *.jpe *.jfif);;Png files (*.png);;"
    "Bitmap files (*.bmp *.dib *.rle);;"
    "All image file (*.jpg *.jpeg *.jpe *.jfif *.png *.bmp *.dib *.rle)";

// The state of one view and the actions on it. The widget translates events
// into these calls; everything a window must do goes through the host.
class Viewer {
public:
    // Loads both records from config.ini and takes the remembered image as
    // the anchor path.
    explicit Viewer(ViewHost& host);
    // Waits for a running prefetch, then remembers the current image and
    // offset for the next start.
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    ImageList images;
    FolderList folders;
    ImageSlots slots;
    int scrollOffset = 0;

    DisplaySettings displayRecord; // edited by the display settings dialog
    KeyBindings keyRecord;         // edited by the key settings dialog
    // The working copies, changed by the mode commands. Their last-position
    // fields are not used: the view's position is scrollOffset and the list.
    DisplaySettings settings;
    KeyBindings keys;

    bool WholeWidth = false;
    int SavedScale = 100;
    int ClientWidth = 0, ClientHeight = 0;
    int PanX = 0, PanY = 0;
    int autoSliderMode = 0;
    bool autoSliderOn = false;

    // Copies both records into the working fields and the stored offset into
    // the scroll offset.
    void CopySettingsToView();
    // The first update: a document path opens from its top; without one the
    // anchor path opens at the current offset.
    void InitialUpdate(const QString& documentPath);
    void OpenPath(const QString& path);
    void OpenFolder(const QString& folder);
    // Empties every slot so that the next paint loads them anew.
    void DropSlots();

    // Paints the visible strip into a client area of that size and writes the
    // status texts.
    void Paint(QPainter& painter, QSize client);
    // The window changed size: every slot is scaled anew at the next paint.
    void Resized();

    // The Open command: a file chosen in the dialog becomes current in its
    // folder, from its top.
    void OpenFileCommand();
    // The Browse Folders command: a folder chosen in the picker is opened.
    void BrowseFoldersCommand();
    // Full screen on or off, then every slot anew and the step taken again
    // from the display settings.
    void FullScreenCommand();

    // Viewer commands; Run returns false for a command it does not know.
    bool Run(int command);
    bool IsChecked(int command) const;

    // The values loading and scaling read, as of now.
    LoadParams CurrentLoadParams() const;
    ViewHost& Host() const { return host_; }

private:
    void Apply(bool reload);
    void LeaveWholeWidth();
    void StoreModes() const;
    void Refresh();
    void WriteStatus();

    ViewHost& host_;
};
