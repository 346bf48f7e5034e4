#include "app/Reader.h"

#include "app/ViewHost.h"
#include "input/StripModel.h"
#include "render/ImageSlots.h"
#include "book/Book.h"
#include "common/ImageNames.h"
#include "common/NativeNames.h"
#include "common/Paths.h"
#include "render/StripPainter.h"
#include "render/ViewModes.h"
#include "settings/DisplaySettings.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

Reader::Reader(ViewHost& host, const ViewModes& modes, std::function<void(const QString&)> message)
    : host_(host), modes_(modes), message_(std::move(message)), slots_(std::make_unique<ImageSlots>()),
      strip_(std::make_unique<StripModel>()) {
    walk_.SetSearchProgress({[this](const QString& folder) {
        searching_ = true;
        host_.ShowSearchProgress(folder);
    }});
    slots_->SetPageReady([this] { RedrawSoon(); });
    trim_.setSingleShot(true);
    trim_.setInterval(kTrimAfterMs);
    QObject::connect(&trim_, &QTimer::timeout, [this] {
        if (slots_->Settled()) slots_->TrimPool();
    });
}

Reader::~Reader() {
    const QString current = Images().CurrentPath();
    if (!current.isEmpty()) StoreLastPosition(current, strip_->LogicalOffset());
    places_.Flush();
}

const ScrollModel& Reader::Scroll() const {
    return strip_->Scroll();
}

double Reader::ClientHeightUnits() const {
    return client_.height() / strip_->Ratio();
}

void Reader::SetReadAheadBudget(qint64 bytes) {
    slots_->SetReadAheadBudget(bytes);
}

void Reader::DropSlots() {
    slots_->DropSlots();
}

bool Reader::PaintPending() const {
    return slots_->NeedsReload() && !slots_->PrefetchBusy() && !Images().IsEmpty();
}

void Reader::SetDeviceRatio(double ratio) {
    // A page on screen keeps its top line through the refit; an offset
    // waiting for its page (the resume position) follows the new pixels.
    const bool shown = slots_->Current().Height() > 0;
    if (!strip_->SetRatio(ratio, shown)) return;
    if (shown)
        Refit();
    else
        slots_->Refit();
}

QString Reader::HolderOnDisk() const {
    const QString anchor = Images().AnchorPath();
    if (const std::optional<BookPlace> place = FindBook(anchor)) return place->book->Path();
    return FolderOf(anchor);
}

QString Reader::FolderOnDisk() const {
    const QString anchor = Images().AnchorPath();
    if (const std::optional<BookPlace> place = FindBook(anchor)) return FolderOf(place->book->Path());
    return FolderOf(anchor);
}

void Reader::PrepareOpen(const QString& path) {
    // The book's place is looked up on the worker too: the store opens
    // while the window is built.
    if (!path.isEmpty()) ahead_.Start(walk_, path, places_.AheadLookUp());
}

void Reader::SetPasswordAsker(std::function<std::optional<QString>(const QString&)> ask) {
    askPassword_ = std::move(ask);
}

bool Reader::Unlock(const QString& path) {
    if (path.isEmpty()) return false;
    // A PDF named otherwise, opened on purpose, is read as one; a page
    // path (a bookmark, the resume position) names it as its folder.
    if (!IsImageName(path) && (TakeAsPdfByContent(path) || TakeAsPdfByContent(FolderOf(path)))) {
        Unlock(path); // and may be locked
        return true;
    }
    if (!askPassword_) return false;
    const std::optional<BookPlace> place = FindBook(path);
    if (!place || !place->book->WantsPassword()) return false;
    // Once an opening: a wrong one leaves the book locked, and says so.
    const std::optional<QString> password = askPassword_(place->book->Path());
    if (!password) return false;
    SetBookPassword(place->book->Path(), *password);
    return true;
}

void Reader::OpenFirst(const QString& path) {
    walked_.reset();
    if (Unlock(path)) {
        ahead_.Drop(); // listed while it was locked
        OpenUnlocked(path);
    } else if (ahead_.IsFor(path)) {
        std::optional<int> storedUnits;
        const ListChange change = ahead_.TakeInto(walk_, &storedUnits);
        if (storedUnits) strip_->SetStoredOffset(*storedUnits);
        Opened(change);
        Show(change);
        // A folder or book with nothing to show says why even at start-up.
        OpenedNothing(IsPagePath(path) ? FolderOf(path) : path, change);
    } else {
        ahead_.Drop();
        OpenUnlocked(path);
    }
}

bool Reader::OpenAtPlace(const QString& path) {
    const std::optional<ReadingPlace> place = places_.PlaceFor(path);
    if (!place) return false;
    const ListChange change = walk_.OpenPath(place->page);
    if (change != ListChange::Reload) return false; // the page is gone: the book from its start
    strip_->SetStoredOffset(place->offset);
    Opened(change);
    Show(change);
    return true;
}

bool Reader::Open(const QString& path, std::optional<int> storedUnits) {
    Unlock(path);
    return OpenUnlocked(path, storedUnits);
}

bool Reader::OpenUnlocked(const QString& path, std::optional<int> storedUnits) {
    if (!storedUnits && OpenAtPlace(path)) return true;
    const ListChange change = walk_.OpenPath(path);
    Opened(change);
    // An image opened keeps the offset given; a folder opens from its top.
    if (change == ListChange::Reload && storedUnits) strip_->SetStoredOffset(*storedUnits);
    Show(change);
    return !OpenedNothing(IsPagePath(path) ? FolderOf(path) : path, change);
}

bool Reader::OpenFolder(const QString& folder) {
    Unlock(folder);
    if (OpenAtPlace(folder)) return true;
    const ListChange change = walk_.OpenFolder(folder);
    Opened(change);
    Show(change);
    return !OpenedNothing(folder, change);
}

bool Reader::OpenFileInItsFolder(const QString& file) {
    Unlock(file);
    if (OpenAtPlace(file)) return true;
    const ListChange change = walk_.OpenFileInItsFolder(file, true);
    Opened(change);
    Show(change);
    return !OpenedNothing(IsBookFile(file) ? file : FolderOf(file), change);
}

void Reader::Opened(ListChange change) {
    // A folder opened whose pages all fail to decode is passed over as a
    // walk forward passes one over; with nothing readable after it, nothing
    // is shown.
    if (change != ListChange::Unchanged) walked_ = Walked{+1, false, QString(), 0, true};
}

bool Reader::OpenedNothing(const QString& folder, ListChange change) {
    if (change != ListChange::Unchanged) return false;
    if (!folder.isEmpty()) status_.NothingIn(folder);
    return true;
}

void Reader::TellShownFolder() {
    const QString current = Images().CurrentPath();
    if (current.isEmpty() || FolderOf(current) == shownFolder_) return;
    shownFolder_ = FolderOf(current);
    status_.SetShownPage(Images().CurrentPage());
    host_.SetShownFolder(shownFolder_);
}

void Reader::EndSearch() {
    // The window said where a long search was; with nothing found it goes
    // back to the hint.
    if (!std::exchange(searching_, false) || !Images().IsEmpty()) return;
    host_.SetStatusText(StatusPane::Path, QString());
    Redraw();
}

ScanNotes Reader::ReportScanNotes() {
    EndSearch();
    ScanNotes notes = walk_.TakeNotes();
    for (int i = 0; i < notes.tooLong; ++i)
        message_(QCoreApplication::translate("Viewer", kPathTooLongMessage));
    return notes;
}

void Reader::Show(ListChange change) {
    const ScanNotes notes = ReportScanNotes();
    if (change != ListChange::Unchanged) {
        strip_->ClearStops();
        TellShownFolder();
    }
    // A list made anew says what its folder holds beyond what is shown.
    if (change == ListChange::Reload || change == ListChange::FromTop || change == ListChange::FromBottom)
        status_.SetFolderFormats(notes.shownFormat, notes.hiddenFormat);
    switch (change) {
    case ListChange::Unchanged: return;
    case ListChange::Reload: break;
    case ListChange::FromTop: strip_->SetOffset(0); break;
    case ListChange::FromBottom: strip_->RequestBottomAlign(); break;
    case ListChange::MovedForward:
    case ListChange::MovedBack:
        strip_->SetOffset(0);
        slots_->IndexMoved();
        Redraw();
        return;
    }
    Refresh();
}

void Reader::NextImage() {
    Show(WalkStep(+1, false, [this] { return walk_.NextImage(loopInFolder_); }));
}

void Reader::PreviousImage() {
    Show(WalkStep(-1, false, [this] { return walk_.PreviousImage(loopInFolder_); }));
}

void Reader::NextFolder() {
    Show(WalkStep(+1, false, [this] { return walk_.NextFolder(); }));
}

void Reader::PreviousFolder() {
    Show(WalkStep(-1, true, [this] { return walk_.PreviousFolder(); }));
}

ListChange Reader::WalkStep(int direction, bool toFirstPage,
                            const std::function<ListChange()>& step) {
    const Walked from{direction, toFirstPage, Images().CurrentPath(), strip_->Offset()};
    const ListChange change = step();
    walked_.reset();
    if (change != ListChange::Unchanged) walked_ = from;
    return change;
}

bool Reader::PassOn() {
    ListChange next = walked_->toFirstPage ? walk_.PreviousFolder()
                                           : walk_.NavigateFolder(walked_->direction);
    int offset = 0;
    if (next == ListChange::Unchanged) {
        // Nothing readable further on: back to the page the step left.
        const Walked from = *std::exchange(walked_, std::nullopt);
        if (from.path.isEmpty()) return false;
        next = walk_.OpenFileInItsFolder(from.path);
        if (next == ListChange::Unchanged) return false;
        offset = from.offset;
    }
    strip_->ClearStops();
    strip_->SetOffset(offset);
    if (next == ListChange::FromBottom) strip_->RequestBottomAlign();
    TellShownFolder();
    DropSlots();
    return true;
}

void Reader::LoadSlots(QSize client) {
    for (;;) {
        const int count = Images().Count();
        if (slots_->NeedsReload() && !Images().IsEmpty())
            Drop(slots_->ReloadSlots(Images(), modes_.ParamsFor(client), strip_->Offset(), true));
        // Dropped: the current page and all after it did not decode.
        const bool lost = Images().Count() < count && !Images().HasCurrent();
        // A step forward goes on as it went; without anything readable ahead
        // the view goes back where it started.
        if (walked_ && (Images().IsEmpty() || (lost && walked_->direction > 0 && !walked_->opening)) &&
            PassOn())
            continue;
        if (!lost || Images().IsEmpty()) break;
        // Else the last page left is shown in the current one's place.
        walk_.Images().SetCurrentIndex(Images().LastIndex());
        DropSlots();
    }
    // A step whose page is still on its way may yet have to go on.
    if (!Images().IsEmpty() && !slots_->PagePending()) walked_.reset();
}

void Reader::ShowImageAt(int index, int offset) {
    strip_->ClearStops();
    walk_.Images().SetCurrentIndex(index);
    strip_->SetOffset(offset);
    slots_->IndexMoved(); // what is held serves, the rest is decoded
    Redraw();
}

void Reader::Refit() {
    // The share kept is of the page the index shows; one still on its way
    // has none yet, and is not waited for.
    if (!slots_->PagePending()) strip_->KeepPlace(Images().CurrentPath(), slots_->Current().Height());
    slots_->Refit();
}

void Reader::Refresh() {
    DropSlots();
    Redraw();
}

void Reader::SettlePage() {
    if (!slots_->PagePending()) return;
    DropOutsideLoad(slots_->CollectPrefetch(Images(), false)); // arrived meanwhile
    // Still on its way: its stand-in has its size, and nothing waits.
    if (slots_->StandInForPending(Images(), modes_.ParamsFor(client_))) return;
    DropOutsideLoad(slots_->CollectPrefetch(Images(), true));
    // Not started yet (too many let go still run), or the page failed and
    // the last one left took its place: decoded here.
    if ((slots_->PagePending() || slots_->Current().IsEmpty()) && Images().HasCurrent())
        DropOutsideLoad(slots_->ReloadSlots(Images(), modes_.ParamsFor(client_), strip_->Offset(), false));
}

std::optional<KeyAction> Reader::ScrollBy(int d) {
    SettlePage();        // the crossings need the current page's height
    slots_->FitPending(); // and the heights of the fit
    const ImageList& images = Images();
    StripView strip;
    strip.index = images.CurrentIndex();
    strip.count = images.Count();
    strip.previousHeight = slots_->Previous().Height();
    strip.currentHeight = slots_->Current().Height();
    strip.nextHeight = slots_->Next().Height();
    strip.nextEmpty = slots_->Next().IsEmpty();
    strip.clientHeight = host_.ClientSize().height();
    strip.loop = loopInFolder_;

    const ScrollResult result = strip_->ScrollBy(d, strip);
    using Action = ScrollResult::Action;
    switch (result.action) {
    case Action::NextFolder: return KeyAction::NextFolder;
    case Action::PreviousImage: return KeyAction::PreviousImage;
    case Action::LoopToLast:
    case Action::LoopToFirst:
    case Action::None:
        if (result.index != images.CurrentIndex()) {
            walk_.Images().SetCurrentIndex(result.index);
            slots_->IndexMoved();
        }
        break;
    }
    Redraw();
    return std::nullopt;
}

void Reader::Drop(const SlotsOutcome& outcome) {
    for (const DroppedEntries& dropped : outcome.dropped) {
        status_.PassedOver(Images().Paths().mid(dropped.position, dropped.count), Images().InBook());
        walk_.Images().RemoveAt(dropped);
    }
}

void Reader::DropOutsideLoad(const SlotsOutcome& outcome) {
    Drop(outcome);
    // Past the end of what is left: the last page left is shown in its place.
    ImageList& images = walk_.Images();
    if (outcome.dropped.empty() || images.HasCurrent() || images.IsEmpty()) return;
    images.SetCurrentIndex(images.LastIndex());
    DropSlots();
}

void Reader::Prepare(QSize client) {
    // Another size than the last frame's: the pages are fitted to it.
    if (prepared_ && client != client_) slots_->Refit();
    client_ = client;
    prepared_ = true;
    const ImageList& images = Images();
    // The next image is decoded ahead on the worker whenever it is not yet
    // in the window, so that no scroll waits for it; from the frame after
    // the first page's on, so that nothing slows that one, itself decoded on
    // the pool while the window comes up.
    slots_->HoldPrefetch(!pageShown_);
    slots_->PageOnPool(true);
    slots_->WantShown(strip_->Offset(), client.height());
    LoadSlots(client);
    slots_->TakePictures(); // a tone whose picture the pool made meanwhile
    // While the page asked for is on its way the last frame stays, its pages
    // where they were; the status already names the page to come.
    const bool pending = slots_->PagePending();
    if (!pending) PlaceFrame(client);
    // A scroll since the last refit may have brought one put off into view.
    slots_->FitVisible(lastFrame_.offset, client.height());
    slots_->KeepBands(lastFrame_.offset, client.height(), lastFrame_.panX);
    if (const QString trouble = places_.TakeTrouble(); !trouble.isEmpty()) status_.Trouble(trouble);
    status_.Write(images, *slots_, !pending);
    if (!pending && images.HasCurrent())
        places_.Reading(images.CurrentPage(), strip_->LogicalOffset(), images.CurrentIndex(), images.Count());
    pageShown_ = pageShown_ || !slots_->Current().IsEmpty();
    if (slots_->Settled())
        trim_.start();
    else
        trim_.stop(); // a worker's end paints, and that paint starts it again
}

void Reader::Redraw() {
    // Before the window's first size, its first paint prepares.
    if (prepared_) Prepare(client_);
    host_.Repaint();
}

void Reader::RedrawSoon() {
    if (prepared_) Prepare(client_);
    host_.PaintSoon();
}

void Reader::Paint(QPainter& painter, QSize client) {
    if (!prepared_ || client != client_) {
        ++paintsThatPrepared_;
        Prepare(client);
    }
    PaintStrip(painter, client, *slots_,
               PlaceStrip(client, SizesOf(*slots_), lastFrame_.offset, lastFrame_.panX,
                          lastFrame_.panY, modes_.SingleImage()));
    if (Images().IsEmpty() && !searching_) status_.PaintHint(painter, client, strip_->Ratio());
}

void Reader::PlaceFrame(QSize client) {
    const ImageList& images = Images();
    strip_->Place(images.CurrentPath(), slots_->Current().Height(), client.height());
    // A result of the worker is taken in when ready, never waited for: one
    // still on its way is drawn by the frame its arrival prepares. A result
    // decoded too small for a fit chosen meanwhile is decoded again.
    const SlotsOutcome collected = slots_->CollectPrefetch(images, false);
    DropOutsideLoad(collected);
    if (collected.reload)
        DropOutsideLoad(slots_->ReloadSlots(images, modes_.ParamsFor(client), strip_->Offset(), false));
    lastFrame_ = {strip_->Offset(), strip_->Scroll().PanX(), strip_->Scroll().PanY()};
}

void Reader::SettlePrefetch() {
    DropOutsideLoad(slots_->CollectPrefetch(Images(), true));
}

void Reader::SettlePrefetchAndWait() {
    slots_->AwaitWorkerRoom();
    SettlePrefetch();
}

void Reader::RemoveCurrent() {
    ImageList& images = walk_.Images();
    if (!images.HasCurrent()) return;
    // What the worker decoded ahead is taken in first, so that it moves up
    // with the rest.
    SettlePrefetch();
    images.RemoveAt(images.CurrentIndex());
    strip_->ClearStops();
    if (images.CurrentIndex() > images.LastIndex())
        images.SetCurrentIndex(qMax(0, images.LastIndex()));
    slots_->IndexMoved();
    Redraw();
}

ListChange Reader::StepAwayFrom(const QString& folder) {
    const ListChange stepped = WalkStep(+1, false, [&] { return walk_.StepPast(folder); });
    // The folder left is on its way elsewhere: nothing to come back to.
    if (walked_) walked_->path.clear();
    ReportScanNotes();
    return stepped;
}

void Reader::FolderMoved(ListChange stepped) {
    strip_->ClearStops();
    // Without a next folder nothing is left to show.
    if (stepped == ListChange::Unchanged) walk_.Images().Clear();
    TellShownFolder();
    strip_->SetOffset(0);
    Refresh();
}

void Reader::FolderStayed(ListChange stepped, const QString& path, int offset) {
    if (stepped == ListChange::Unchanged) return; // still where it was
    ShowPlace(path, offset);
}

bool Reader::ShowPlace(const QString& path, int offset) {
    walked_.reset();
    strip_->ClearStops();
    const bool listed = walk_.OpenFileInItsFolder(path) != ListChange::Unchanged;
    if (listed) strip_->SetOffset(offset);
    TellShownFolder();
    Refresh();
    return listed;
}
