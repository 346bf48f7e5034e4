#include "app/Viewer.h"

#include "app/ViewHost.h"
#include "imagelist/PathOpening.h"

void Viewer::InitialUpdate(const QString& documentPath) {
    if (!documentPath.isEmpty()) {
        scrollOffset = 0;
        OpenPath(documentPath);
    } else {
        OpenPath(images.anchorPath);
    }
}

void Viewer::OpenPath(const QString& path) {
    Apply(::OpenPath(images, folders, scrollOffset, path, &host_) == OpenOutcome::Reload);
}

void Viewer::OpenFolder(const QString& folder) {
    Apply(::OpenFolder(images, folders, scrollOffset, folder, &host_) == OpenOutcome::Reload);
}

void Viewer::DropSlots() {
    needsReload = true;
}

void Viewer::Apply(bool reload) {
    if (!reload) return;
    DropSlots();
    host_.Repaint();
}
