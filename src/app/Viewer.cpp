#include "app/Viewer.h"

#include "app/ViewHost.h"
#include "imagelist/FolderScan.h"
#include "imagelist/PathOpening.h"
#include "render/StripPainter.h"

#include <QPainter>

Viewer::Viewer(ViewHost& host) : host_(host) {
    LoadDisplaySettings(displayRecord);
    LoadKeyBindings(keyRecord);
    images.anchorPath = displayRecord.currentimgpath;
    CopySettingsToView();
}

Viewer::~Viewer() {
    slots.WaitForPrefetch();
    const QString current = images.CurrentPath();
    if (!current.isEmpty()) StoreLastPosition(current, scrollOffset);
}

void Viewer::CopySettingsToView() {
    settings = displayRecord;
    scrollOffset = displayRecord.soffset;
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
    slots.WaitForPrefetch();
    Apply(::OpenPath(images, folders, scrollOffset, path, &host_) == OpenOutcome::Reload);
}

void Viewer::OpenFolder(const QString& folder) {
    slots.WaitForPrefetch();
    Apply(::OpenFolder(images, folders, scrollOffset, folder, &host_) == OpenOutcome::Reload);
}

void Viewer::DropSlots() {
    slots.DropSlots();
}

void Viewer::Apply(bool reload) {
    if (reload) Refresh();
}

void Viewer::Refresh() {
    DropSlots();
    host_.Repaint();
}

void Viewer::Resized() {
    DropSlots(); // the window paints after every resize
}

LoadParams Viewer::CurrentLoadParams() const {
    LoadParams p;
    p.fit = {settings.fit_w,       settings.fit_h,       settings.fit_s, settings.sinImg,
             settings.scale_value, settings.resize_type, ClientWidth,    ClientHeight};
    p.TearIfWider = slots.TearIfWider;
    p.TearAlways = slots.TearAlways;
    p.hp_threshold = settings.hp_threshold;
    return p;
}

void Viewer::Paint(QPainter& painter, QSize client) {
    ClientHeight = client.height();
    ClientWidth = client.width();
    // A step below 1 is a share of the window height, made pixels once.
    if (settings.srcollstep < 1.0)
        settings.srcollstep = TruncateToInt(ClientHeight * settings.srcollstep);

    if (slots.NeedsReload && !images.IsEmpty())
        slots.ReloadSlots(images, CurrentLoadParams(), scrollOffset, autoSliderMode);
    if (scrollOffset == kBottomAlign) scrollOffset = ClientHeight - slots.current.Height();

    // The next slot is the worker's until it ends; wait only when it shows.
    if (NextIsVisible(client, slots, scrollOffset, settings.sinImg)) slots.WaitForPrefetch();
    PaintStrip(painter, client, slots,
               PlaceStrip(client, slots, scrollOffset, PanX, PanY, settings.sinImg));
    WriteStatus();
}

void Viewer::WriteStatus() {
    // While the worker runs, the list is its own: the texts use what the list
    // held when it started (the index cannot move meanwhile).
    const bool busy = slots.PrefetchBusy();
    const int count = busy ? slots.ListAtPrefetch().count : images.Count();
    if (count == 0) return;
    host_.SetStatusText(StatusPane::Path,
                        busy ? slots.ListAtPrefetch().currentPath : images.CurrentPath());
    host_.SetStatusText(StatusPane::Page,
                        QString::asprintf("%d / %d ", images.currentIndex + 1, count));
    const int nextWidth = busy ? 0 : slots.next.Width();
    const int nextHeight = busy ? 0 : slots.next.Height();
    host_.SetStatusText(StatusPane::Sizes,
                        QString::asprintf("\t\tW: %d, H: %d -> W: %d, H: %d ",
                                          slots.current.DecodedWidth, slots.current.DecodedHeight,
                                          nextWidth, nextHeight));
}

void Viewer::LeaveWholeWidth() {
    if (WholeWidth) settings.scale_value = SavedScale;
    WholeWidth = false;
}

void Viewer::StoreModes() const {
    StoreViewModes(settings.fit_w, settings.fit_h, settings.fit_s, settings.bSmoothShift,
                   settings.mw, settings.sinImg);
}

void Viewer::OpenFileCommand() {
    const QString start =
        images.anchorPath.isEmpty() ? QString() : FolderOf(images.anchorPath) + PathSeparator();
    host_.StopSliderTimer();
    autoSliderOn = false;
    const QString chosen = host_.ChooseImageFile(start, QString::fromLatin1(kOpenFilters));
    if (chosen.isEmpty()) return;
    slots.WaitForPrefetch();
    scrollOffset = 0;
    images.anchorPath = chosen;
    // The folder list stays; the file is not tested for an image extension.
    if (!ListFolderOfFile(images, chosen, &host_)) return;
    Refresh();
}

void Viewer::BrowseFoldersCommand() {
    const QString chosen = host_.BrowseFolder(FolderOf(images.anchorPath));
    if (!chosen.isEmpty()) OpenPath(chosen);
}

void Viewer::FullScreenCommand() {
    host_.ToggleFullScreen();
    DropSlots();
    settings.srcollstep = displayRecord.srcollstep;
    if (settings.srcollstep <= 1.0) settings.srcollstep *= ClientHeight;
    host_.Repaint();
}

bool Viewer::Run(int command) {
    switch (command) {
    case kCmdFileOpen:
    case kCmdBrowseFiles: OpenFileCommand(); return true;
    case kCmdBrowseFolders: BrowseFoldersCommand(); return true;
    case kCmdFullScreen: FullScreenCommand(); return true;
    case kCmdFitUserWidth:
        settings.fit_w = !settings.fit_w;
        settings.fit_h = settings.fit_s = false;
        LeaveWholeWidth();
        StoreModes();
        break;
    case kCmdFitHeight:
        settings.fit_h = !settings.fit_h;
        settings.fit_w = settings.fit_s = false;
        LeaveWholeWidth();
        StoreModes();
        break;
    case kCmdFitScreen:
        settings.fit_s = !settings.fit_s;
        settings.fit_w = settings.fit_h = false;
        LeaveWholeWidth();
        StoreModes();
        break;
    case kCmdActualSize:
        settings.fit_w = settings.fit_h = settings.fit_s = false;
        LeaveWholeWidth(); // not stored: the next start comes up in the stored mode
        break;
    case kCmdFitWholeWidth:
        if (!WholeWidth) {
            SavedScale = settings.scale_value;
            settings.scale_value = 100;
            WholeWidth = true;
        } else {
            LeaveWholeWidth();
        }
        settings.fit_h = settings.fit_s = false;
        StoreModes();
        break;
    case kCmdTearIfWider:
    case kCmdTearAlways:
        slots.WaitForPrefetch();
        (command == kCmdTearIfWider ? slots.TearIfWider : slots.TearAlways) ^= true;
        scrollOffset = 0;
        break;
    default: return false;
    }
    Refresh();
    return true;
}

bool Viewer::IsChecked(int command) const {
    switch (command) {
    case kCmdFitUserWidth: return settings.fit_w;
    case kCmdFitHeight: return settings.fit_h;
    case kCmdFitScreen: return settings.fit_s;
    case kCmdFitWholeWidth: return WholeWidth;
    case kCmdActualSize:
        return !settings.fit_w && !settings.fit_h && !settings.fit_s && !WholeWidth;
    case kCmdTearIfWider: return slots.TearIfWider;
    case kCmdTearAlways: return slots.TearAlways;
    case kCmdWheelStep: return settings.mw == 0;
    case kCmdWheelScreen: return settings.mw == 1;
    case kCmdWheelWithinImage: return settings.mw == 2;
    case kCmdWheelImage: return settings.mw == 4;
    case kCmdSmoothScroll: return settings.bSmoothShift;
    case kCmdSingleImage: return settings.sinImg;
    case kCmdSliderPage: return autoSliderMode == 1;
    case kCmdSliderStep: return autoSliderMode == 2;
    default: return false;
    }
}
