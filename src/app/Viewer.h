#pragma once

#include "imagelist/ImageList.h"

#include <QString>

class ViewHost;

// The state of one view and the actions on it. The widget translates events
// into these calls; everything a window must do goes through the host.
class Viewer {
public:
    explicit Viewer(ViewHost& host) : host_(host) {}

    ImageList images;
    FolderList folders;
    int scrollOffset = 0;
    bool needsReload = true;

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
