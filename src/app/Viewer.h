#pragma once

#include "imagelist/ImageList.h"
#include "settings/DisplaySettings.h"
#include "settings/KeyBindings.h"

#include <QString>

class ViewHost;

// The view's working copies of the display settings; the mode commands
// change these, and the records keep what was loaded or set in the dialogs.
struct ViewSettings {
    int scale_value = 100;
    int resize_type = 1;
    double srcollstep = 100;
    int hp_threshold = 1300;
    int timer = 500;
    int ScrollOverlapPx = 0;
    bool fit_w = false, fit_h = false, fit_s = false, sinImg = false, bSmoothShift = false;
    int mw = 0;
};

// The state of one view and the actions on it. The widget translates events
// into these calls; everything a window must do goes through the host.
class Viewer {
public:
    // Loads both records from config.ini and takes the remembered image as
    // the anchor path.
    explicit Viewer(ViewHost& host);
    // Remembers the current image and offset for the next start.
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    ImageList images;
    FolderList folders;
    int scrollOffset = 0;
    bool needsReload = true;

    DisplaySettings displayRecord; // edited by the display settings dialog
    KeyBindings keyRecord;         // edited by the key settings dialog
    ViewSettings settings;
    KeyBindings keys;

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

    ViewHost& Host() const { return host_; }

private:
    void Apply(bool reload);

    ViewHost& host_;
};
