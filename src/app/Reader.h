#pragma once

#include "imagelist/FolderWalk.h"
#include "imagelist/OpenAhead.h"
#include "input/KeyAction.h"
#include "app/BookPlaces.h"
#include "app/StatusPresenter.h"

#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class ImageSlots;
class QPainter;
class ScrollModel;
class StripModel;
class ViewHost;
class ViewModes;
struct SlotsOutcome;

// The reading: the image list and its current index, the folder walk that
// replaces the list, the slots that hold the pages around the current one,
// and the scroll position. It is the one writer of the list besides the walk
// that fills it: entries the slots find undecodable come back as values and
// are dropped here.
class Reader {
public:
    // modes: what the pages are loaded and scaled for; message: a message box.
    Reader(ViewHost& host, const ViewModes& modes, std::function<void(const QString&)> message);
    // Remembers the current image and offset for the next start.
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const ImageList& Images() const { return walk_.Images(); }
    const QStringList& Folders() const { return walk_.Folders(); }
    const ImageSlots& Slots() const { return *slots_; }
    const ScrollModel& Scroll() const;
    // The strip's place in the window and the device ratio: set here as
    // the offset alone changes, without the slots.
    const StripModel& Strip() const { return *strip_; }
    StripModel& Strip() { return *strip_; }
    // The client size of the last paint, in device pixels: pages are fitted
    // and drawn 1:1 to the screen's pixels, whatever its scale.
    QSize Client() const { return client_; }
    // The client height of the last paint in window units, as the settings'
    // steps are given.
    double ClientHeightUnits() const;
    // The screen's scale changed: the line of the page at the top of the
    // window stays there, and the offsets follow the new pixels.
    void SetDeviceRatio(double ratio);
    // The image steps and scrolls wrap around within the folder.
    bool LoopInFolder() const { return loopInFolder_; }
    void ToggleLoopInFolder() { loopInFolder_ = !loopInFolder_; }
    void SetReadAheadBudget(qint64 bytes);

    // Every book's place: looked up when a book is opened on purpose,
    // kept as it is read.
    BookPlaces& Places() { return places_; }
    const BookPlaces& Places() const { return places_; }

    // What holds the page read, on disk: the book file for a page in a
    // book, else the page's folder; empty with nothing read.
    QString HolderOnDisk() const;
    // The folder on disk that holds the book or page read.
    QString FolderOnDisk() const;

    // A path inside the folder that folder steps start from.
    void SetAnchorPath(const QString& path) { walk_.Images().SetAnchorPath(path); }
    void ClearFolders() { walk_.ClearFolders(); }

    // What asks for the password of a locked book (a PDF) opened on
    // purpose, once an opening; nothing: Cancel. The password is kept for
    // the run only.
    void SetPasswordAsker(std::function<std::optional<QString>(const QString& book)> ask);

    // Starts on a worker the opening of path, so that its folder is listed
    // while the window is built; OpenFirst(path) then takes the result.
    void PrepareOpen(const QString& path);
    void OpenFirst(const QString& path);
    // These three say whether anything was opened; without images the
    // current book stays and the status bar says why.
    // An image path opens at storedUnits (window units) when given.
    bool Open(const QString& path, std::optional<int> storedUnits = std::nullopt);
    bool OpenFolder(const QString& folder);
    bool OpenFileInItsFolder(const QString& file);

    void NextImage();
    void PreviousImage();
    void NextFolder();
    void PreviousFolder();
    // Makes the entry at index current at that offset (kBottomAlign: its
    // bottom on the window's bottom).
    void ShowImageAt(int index, int offset);
    // Moves the strip by d pixels with the stops and crossings, and repaints;
    // at a stop, the action that goes on from there.
    std::optional<KeyAction> ScrollBy(int d);

    // Empties every slot so that the next paint loads them anew.
    void DropSlots();
    // The same, and a repaint.
    void Refresh();
    // The window or the fit changed: every page is scaled anew from what
    // the slots hold at the next paint, and the line of the page at the
    // top of the window stays there.
    void Refit();
    // Makes the frame ready to draw at a client area of that size: takes
    // in what the workers finished, fills and places the pages, writes the
    // status texts and keeps the place. Run where its event is handled (a
    // key, a page arriving, a resize), so that a paint only draws.
    void Prepare(QSize client);
    // Prepares at the last frame's size and paints at once, or when the
    // loop is free; before the first frame, that frame's paint prepares.
    void Redraw();
    void RedrawSoon();
    // Draws the frame prepared last. A paint the window asked for on its
    // own at a size nothing was prepared for (the first, or after a change
    // of screen) prepares first.
    void Paint(QPainter& painter, QSize client);
    // The paints that had to prepare their frame themselves.
    int PaintsThatPrepared() const { return paintsThatPrepared_; }
    // What the last frame put off (a page out of view) wants a frame of its
    // own; with nothing to show, nothing does: an idle view never repaints.
    // While a worker runs, the page's arrival prepares the frame.
    bool PaintPending() const;
    // Waits for the page being decoded ahead and takes it in.
    void SettlePrefetch();
    // The same, first waiting for room for the page's own worker when the
    // workers let go fill it.
    void SettlePrefetchAndWait();
    // The page the index shows is held, waited for when it is on its way:
    // what reads the current page's sizes settles first.
    void SettlePage();

    // The current file left its folder: the following image takes its place
    // at the same offset, without decoding again what the slots hold.
    void RemoveCurrent();
    // folder (the current one, a folder holding it, or the current book)
    // is about to be moved: the view goes on to the next folder past it.
    // Then, as the move went, the folder it left is gone (nothing is shown
    // when there was no next folder) or back where it was.
    ListChange StepAwayFrom(const QString& folder);
    void FolderMoved(ListChange stepped);
    // The folder stayed: back to path at offset.
    void FolderStayed(ListChange stepped, const QString& path, int offset);
    // Lists the folder of path anew and shows path at offset; false when it
    // cannot be listed (everything then stays).
    bool ShowPlace(const QString& path, int offset);

private:
    // Settles the offset for the page the slots now hold (a kept share, a
    // bottom alignment, a stored offset), takes the worker's page in, and
    // makes that the frame's place.
    void PlaceFrame(QSize client);
    // Shows what a walk or an opening changed, after what its scan noted.
    void Show(ListChange change);
    // Says what the scans met, and hands their notes on.
    ScanNotes ReportScanNotes();
    void EndSearch();
    // Takes the entries the slots found undecodable out of the list.
    void Drop(const SlotsOutcome& outcome);
    // The same outside LoadSlots, which sees to a current page that went.
    void DropOutsideLoad(const SlotsOutcome& outcome);
    // Tells the window which folder is shown, when it changed.
    void TellShownFolder();
    // Whether an opening in folder found no images: if so, the view stays
    // and the status bar says so.
    bool OpenedNothing(const QString& folder, ListChange change);
    void Opened(ListChange change);
    // Takes a file path names for a PDF when its content is one, and asks
    // for the password of the locked PDF path opens; true when either
    // changed what opening path finds.
    bool Unlock(const QString& path);
    bool OpenUnlocked(const QString& path, std::optional<int> storedUnits = std::nullopt);
    // Opens path, opened on purpose, at its book's place when one is kept;
    // false when there is none or it is gone.
    bool OpenAtPlace(const QString& path);
    // Fills the slots for the paint; a folder a walk stepped into whose
    // images all failed to decode is passed over.
    void LoadSlots(QSize client);
    // Runs a walk step in direction. The page it left is kept to come back to
    // until the page it went to decodes.
    // PreviousFolder lands on the first page, the other steps as
    // NavigateFolder does.
    ListChange WalkStep(int direction, bool toFirstPage, const std::function<ListChange()>& step);
    // One more step past an unreadable folder, or back to where the walk
    // started when there is none; false when nothing is left to show.
    bool PassOn();

    ViewHost& host_;
    const ViewModes& modes_;
    std::function<void(const QString&)> message_;
    FolderWalk walk_;
    OpenAhead ahead_;
    // Held apart, so that what includes the reading is not built again
    // with every change of the slots or the strip model.
    std::unique_ptr<ImageSlots> slots_;
    std::unique_ptr<StripModel> strip_;
    StatusPresenter status_{host_};
    BookPlaces places_;
    QSize client_;
    bool prepared_ = false; // for client_
    // Once the reading has settled for a while, the buffers kept for the
    // next turn go back to the system: one shot, restarted by each paint
    // that finds it settled, so an idle viewer wakes for nothing.
    QTimer trim_;
    static constexpr int kTrimAfterMs = 1500;
    int paintsThatPrepared_ = 0;
    bool pageShown_ = false; // a page was painted: the worker may start
    // Where the last frame placed the strip: painted again while the page
    // asked for is on its way.
    struct Frame {
        int offset = 0, panX = 0, panY = 0;
    };
    Frame lastFrame_;
    QString shownFolder_;
    struct Walked {
        int direction = 0;
        bool toFirstPage = false;
        QString path; // the page left, and its offset
        int offset = 0;
        bool opening = false; // an opening: only a folder that failed whole goes on
    };
    std::optional<Walked> walked_;
    bool loopInFolder_ = false;
    std::function<std::optional<QString>(const QString&)> askPassword_;
    // A long folder search is under way and the window says so.
    bool searching_ = false;
};
