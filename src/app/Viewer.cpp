#include "app/Viewer.h"

#include "app/Dialogs.h"
#include "app/ViewHost.h"
#include "common/NativeNames.h"
#include "common/NumberText.h"
#include "common/Paths.h"
#include "render/StripPainter.h"

#include <QCoreApplication>
#include <QPainter>

#include <utility>

Viewer::Viewer(ViewHost& host, Dialogs& dialogs) : host_(host), dialogs_(&dialogs) {
    LoadDisplaySettings(displayRecord_);
    LoadKeyBindings(keyRecord_);
    walk_.Images().SetAnchorPath(displayRecord_.currentimgpath);
    walk_.SetSearchProgress({[this](const QString& folder) {
        searching_ = true;
        host_.ShowSearchProgress(folder);
    }});
    CopySettingsToView();
}

Viewer::~Viewer() {
    slots_.WaitForPrefetch();
    const QString current = Images().CurrentPath();
    if (!current.isEmpty()) StoreLastPosition(current, scroll_.Offset());
}

void Viewer::CopySettingsToView() {
    const DisplaySettings& d = displayRecord_;
    modes_.Load(d.fit_w, d.fit_h, d.fit_s, d.sinImg, d.scale_value, d.resize_type, d.hp_threshold);
    input_ = {d.srcollstep, d.ScrollOverlapPx, d.timer, d.bSmoothShift, d.mw};
    scroll_.SetOffset(d.soffset);
    keys_ = keyRecord_;
}

QString Viewer::InitialPath(const QString& documentPath) const {
    return documentPath.isEmpty() ? Images().AnchorPath() : documentPath;
}

void Viewer::InitialUpdate(const QString& documentPath) {
    CopySettingsToView();
    if (!documentPath.isEmpty()) scroll_.SetOffset(0);
    const QString path = InitialPath(documentPath);
    if (ahead_.IsFor(path)) {
        Apply(ahead_.TakeInto(walk_));
    } else {
        ahead_.Drop();
        OpenPath(path);
    }
}

void Viewer::PrepareInitialUpdate(const QString& documentPath) {
    const QString path = InitialPath(documentPath);
    if (!path.isEmpty()) ahead_.Start(walk_, path);
}

void Viewer::OpenPath(const QString& path) {
    Apply(walk_.OpenPath(path));
}

void Viewer::OpenFolder(const QString& folder) {
    Apply(walk_.OpenFolder(folder));
}

void Viewer::EndSearch() {
    // The window said where a long search was; with nothing found it goes
    // back to the hint.
    if (!std::exchange(searching_, false) || !Images().IsEmpty()) return;
    host_.SetStatusText(StatusPane::Path, QString());
    host_.Repaint();
}

void Viewer::ReportScanNotes() {
    EndSearch();
    for (int i = 0; i < walk_.Notes().tooLong; ++i)
        Message(QCoreApplication::translate("Viewer", kPathTooLongMessage));
}

void Viewer::Apply(ListChange change) {
    ReportScanNotes();
    Show(change);
}

void Viewer::Show(ListChange change) {
    EndSearch();
    switch (change) {
    case ListChange::Unchanged: return;
    case ListChange::Reload: break;
    case ListChange::FromTop: scroll_.SetOffset(0); break;
    case ListChange::FromBottom: scroll_.RequestBottomAlign(); break;
    case ListChange::MovedForward:
    case ListChange::MovedBack:
        scroll_.SetOffset(0);
        if (change == ListChange::MovedForward)
            slots_.MovedForward();
        else
            slots_.MovedBack();
        host_.Repaint();
        return;
    }
    Refresh();
}

void Viewer::ShowImageAt(int index, int offset) {
    walk_.Images().SetCurrentIndex(index);
    scroll_.SetOffset(offset);
    Refresh();
}

void Viewer::DropSlots() {
    slots_.DropSlots();
}

void Viewer::Refresh() {
    DropSlots();
    host_.Repaint();
}

void Viewer::Resized() {
    slots_.Refit(); // scaled anew from the held sources at the next paint
}

void Viewer::Message(const QString& text) {
    dialogs_->Message(text);
}

void Viewer::Paint(QPainter& painter, QSize client) {
    client_ = client;
    // A step below 1 is a share of the window height, made pixels once.
    if (input_.step < 1.0) input_.step = TruncateToInt(client.height() * input_.step);

    ImageList& images = walk_.Images();
    // The next image is decoded ahead on the worker whenever it is not yet
    // in the window, so that no scroll waits for it.
    if (slots_.NeedsReload() && !images.IsEmpty())
        slots_.ReloadSlots(images, modes_.ParamsFor(client), scroll_.Offset(), true);
    scroll_.ResolveBottomAlign(client.height(), slots_.Current().Height());
    // A result of the worker is taken in when ready, or waited for when its
    // image reaches into the window.
    // A result decoded too small for a fit chosen meanwhile is decoded again.
    if (slots_.CollectPrefetch(images, NextIsVisible(client.height(), slots_.Current().Height(),
                                                     scroll_.Offset(), modes_.SingleImage())))
        slots_.ReloadSlots(images, modes_.ParamsFor(client), scroll_.Offset(), false);
    // A scroll since the last refit may have brought one put off into view.
    slots_.FitVisible(scroll_.Offset(), client.height());
    PaintStrip(painter, client, slots_,
               PlaceStrip(client, SizesOf(slots_), scroll_.Offset(), scroll_.PanX(), scroll_.PanY(),
                          modes_.SingleImage()));
    if (images.IsEmpty() && !searching_) PaintHint(painter, client);
    WriteStatus();
}

void Viewer::PaintHint(QPainter& painter, QSize client) {
    // Nothing to show yet: say how to open a book.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QColor(160, 160, 160));
    painter.drawText(QRect(QPoint(0, 0), client), Qt::AlignCenter | Qt::TextWordWrap,
                     QCoreApplication::translate(
                         "Viewer", "To open a book: Browse Folders (the first toolbar button),\n"
                                   "File > Open..., or drop a folder here."));
}

void Viewer::WriteStatus() {
    const ImageList& images = Images();
    if (images.IsEmpty()) return;
    host_.SetStatusText(StatusPane::Path, DisplayName(images.CurrentPath()));
    host_.SetStatusText(StatusPane::Page,
                        QString::asprintf("%d / %d ", images.CurrentIndex() + 1, images.Count()));
    const ImageSlot& current = slots_.Current();
    host_.SetStatusText(StatusPane::Sizes,
                        QString::asprintf("\t\tW: %d, H: %d -> W: %d, H: %d ", current.DecodedWidth,
                                          current.DecodedHeight, slots_.NextSize().width(),
                                          slots_.NextSize().height()));
}

void Viewer::StoreModes() const {
    StoreViewModes(modes_.FitWidth(), modes_.FitHeight(), modes_.FitScreen(), input_.smoothScroll,
                   input_.wheelMode, modes_.SingleImage());
}

bool Viewer::Run(Cmd command) {
    const CommandRow* row = FindCommand(command);
    if (!row || !row->run) return false;
    row->run(*this);
    return true;
}

bool Viewer::IsChecked(Cmd command) const {
    const CommandRow* row = FindCommand(command);
    return row && row->checked && row->checked(*this);
}

void Viewer::OpenFileCommand() {
    const QString anchor = Images().AnchorPath();
    const QString start = anchor.isEmpty() ? QString() : FolderOf(anchor) + PathSeparator();
    StopSlider();
    const QString chosen =
        dialogs_->ChooseImageFile(start, QCoreApplication::translate("Viewer", kOpenFilters));
    if (chosen.isEmpty()) return;
    Apply(walk_.OpenFileInItsFolder(chosen));
}

void Viewer::BrowseFoldersCommand() {
    const QString chosen = dialogs_->ChooseFolder(FolderOf(Images().AnchorPath()));
    if (!chosen.isEmpty()) OpenPath(chosen);
}

void Viewer::FullScreenCommand() {
    host_.ToggleFullScreen();
    DropSlots();
    input_.step = displayRecord_.srcollstep;
    if (input_.step <= 1.0) input_.step *= client_.height();
    host_.Repaint();
}

void Viewer::ChangeModes(void (ViewModes::*change)(), bool store) {
    (modes_.*change)();
    if (store) StoreModes();
    slots_.Refit(); // the held sources, scaled anew: no decode
    host_.Repaint();
}

void Viewer::ChangeTearMode(void (ViewModes::*change)()) {
    (modes_.*change)();
    scroll_.SetOffset(0);
    Refresh();
}
