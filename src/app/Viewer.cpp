#include "app/Viewer.h"

#include "app/ViewHost.h"
#include "imagelist/PathOpening.h"

Viewer::Viewer(ViewHost& host) : host_(host) {
    LoadDisplaySettings(displayRecord);
    LoadKeyBindings(keyRecord);
    images.anchorPath = displayRecord.currentimgpath;
    CopySettingsToView();
}

Viewer::~Viewer() {
    const QString current = images.CurrentPath();
    if (!current.isEmpty()) StoreLastPosition(current, scrollOffset);
}

void Viewer::CopySettingsToView() {
    const DisplaySettings& r = displayRecord;
    settings.scale_value = r.scale_value;
    settings.resize_type = r.resize_type;
    settings.srcollstep = r.srcollstep;
    settings.hp_threshold = r.hp_threshold;
    settings.timer = r.timer;
    settings.ScrollOverlapPx = r.ScrollOverlapPx;
    settings.fit_w = r.fit_w;
    settings.fit_h = r.fit_h;
    settings.fit_s = r.fit_s;
    settings.sinImg = r.sinImg;
    settings.mw = r.mw;
    settings.bSmoothShift = r.bSmoothShift;
    scrollOffset = r.soffset;
    keys = keyRecord;
}

void Viewer::InitialUpdate(const QString& documentPath) {
    CopySettingsToView();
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
