#pragma once

#include "render/PageBands.h"
#include "render/PagePreview.h"
#include "render/PixelLedger.h"
#include "render/PreviewPictures.h"
#include "render/SlotFit.h"
#include "render/WakeUp.h"

#include "imagelist/ImageList.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

// A quarter of the machine's memory, at most 256 MiB: enough for a few A4
// scans ahead, while long strips enlarged by the fit read only the next.
qint64 DefaultReadAheadBudget();

// What a reload or a prefetch collected found: the entries that did not
// decode, in the order found, for the list's owner to drop; and whether the
// next slot was emptied to be decoded anew at the next reload.
struct SlotsOutcome {
    std::vector<DroppedEntries> dropped;
    bool reload = false;
};

// The previous, current and next images of the list, their loading, tearing
// and prefetch. Everything here belongs to the UI thread: the prefetch
// worker decodes into a slot of its own and hands it back with the entries
// it found undecodable; the UI thread takes that result in (or drops it
// when the slots moved on since the worker started). The slots never write
// the list: what did not decode is handed back, and the list's owner drops it
// before the next call.
class ImageSlots {
public:
    ImageSlots() = default;
    // Running workers are not waited for: what they write into (their
    // results and the pool) is then left to them and never freed, and their
    // ends call no one.
    ~ImageSlots();
    ImageSlots(const ImageSlots&) = delete;
    ImageSlots& operator=(const ImageSlots&) = delete;

    const ImageSlot& Previous() const { return previous_; }
    const ImageSlot& Current() const { return current_; }
    const ImageSlot& Next() const { return next_; }
    // The page after the next one, read ahead on the worker.
    const ImageSlot& Ahead() const { return ahead_; }

    // Bytes the held pages may take for the page after the next one to be
    // read ahead as well: with more held, or when that page would pass it,
    // only the next one is. 0 holds only what the window shows: the pages
    // beside it out of view keep their size alone (see WantShown).
    void SetReadAheadBudget(qint64 bytes) { readAheadBudget_ = qMax<qint64>(0, bytes); }
    // The pixels the slots hold, in bytes.
    qint64 HeldBytes() const;
    // The bytes kept for reuse by the next turn's decodes.
    qint64 KeptBytes() const { return shared_->pool.KeptBytes(); }
    // Nothing is put off, decoding or waiting to be taken in: the reading
    // has settled until the reader moves.
    bool Settled() const {
        return !needsReload_ && !pagePending_ && !worker_ && !side_ && abandoned_.empty() && bandJobs_.empty();
    }
    // The reading settled: what is kept for reuse goes back to the system.
    void TrimPool();
    // Whether one step back (a window up) brings the page above the current
    // one into view: only then is it held as a page, else as its size alone.
    static bool PreviousInReach(int scrollOffset, const FitParams& fit);

    // Called on this thread, from its event loop, when workers ended:
    // the next reload or collect then has something to take in.
    void SetPageReady(std::function<void()> ready) { shared_->ready = std::move(ready); }

    // At the next paint ReloadSlots runs.
    bool NeedsReload() const { return needsReload_; }
    // The current index or the entries moved: the next reload takes the
    // pages it wants from what the slots and the worker hold, by their paths,
    // and decodes the rest.
    void IndexMoved() {
        needsReload_ = true;
        refusedAhead_.clear(); // another page is ahead, or the same with others held
    }
    // Empties all three slots (a running worker's result will be dropped);
    // the next paint loads them anew.
    void DropSlots();
    // The fit or the window changed: at the next reload every slot is scaled
    // again from the source it holds, without decoding; one whose source is
    // too small or let go (the page before the current one) is decoded anew.
    void Refit();
    // A refit scales the current image at once and the previous and next
    // ones when the window shows them: each step of a window drag scales
    // only what is seen. These scale the rest: all of it (a scroll step
    // needs their heights), or what the window shows at that offset.
    void FitPending();
    void FitVisible(int scrollOffset, int clientHeight);
    // Called at each paint with the window's offset before the reload:
    // without read-ahead, a page held as its size alone that came into view
    // is decoded at that reload.
    void WantShown(int scrollOffset, int clientHeight);
    // The size the next image is shown at, scaled or not yet.
    QSize NextSize() const;

    // Refills the slots for the list's current index from what they hold.
    // With prefetch on, what is out of the window is decoded on the worker:
    // the next image, then the previous one, then the one after the next
    // within the read-ahead budget; and a current page not held,
    // once a page was shown, too: the slots then keep the pages of the last
    // frame (PagePending) until it arrives, and a move meanwhile cancels a
    // decode no longer wanted; a heavy page (far more pixels than the
    // window) shows its preview at once instead. Otherwise, and for what
    // the window shows, here.
    SlotsOutcome ReloadSlots(const ImageList& images, const LoadParams& params, int scrollOffset,
                             bool prefetch);
    // While held, nothing is started on the worker but the current page
    // under PageOnPool (else it is decoded here); NeedsReload stays on and a
    // later reload starts the rest. The first frame comes on screen without
    // a decode beside its own.
    void HoldPrefetch(bool hold) { prefetchHeld_ = hold; }
    // While on, a current page that is not held and has no frame before it
    // (the first page, or the first of a list opened) is decoded on the
    // pool, and the window is not kept waiting for it.
    void PageOnPool(bool on) { pageOnPool_ = on; }
    // Takes a finished worker's result in; with wait, waits for a running
    // worker first. reload when the result was decoded too small for a fit
    // chosen meanwhile: it was let go, and a reload decodes it again.
    SlotsOutcome CollectPrefetch(const ImageList& images, bool wait);
    // The current page is being decoded on the worker: the slots still hold
    // the pages of the last frame.
    bool PagePending() const { return pagePending_; }
    // What reads the current page's size (a scroll, the wheel) while it is
    // on its way: its preview (MakePreview), at the size its header gives,
    // takes its place and the last frame's pages theirs, until the decode
    // arrives. False, nothing changed, when no size can be had.
    bool StandInForPending(const ImageList& images, const LoadParams& params);
    // Called at each paint: a page shown as its tone whose picture the pool
    // made meanwhile shows it. True when one did.
    bool TakePictures();
    // Preview pictures made or on their way, for tests.
    int PictureCount() const { return shared_->pictures.Count(); }
    // A page in the window is shown as a preview while the worker decodes it.
    // Pages beside it out of view kept as their size alone do not count.
    bool ShowsPreview() const;
    // A worker runs, or too many whose results are no longer wanted still
    // run.
    bool PrefetchBusy() const { return worker_ || side_ || abandoned_.size() >= kMaxAbandoned; }
    // Waits for every running worker and throws the results away.
    void WaitForPrefetch();
    // Returns once a worker may start: those let go beyond the most have
    // ended (a wait for a page that no worker decodes yet).
    void AwaitWorkerRoom();
    // Workers of any slots still decoding, those let go included: a process
    // ending with some left ends without waiting for them.
    static int RunningWorkers();
    // The process is ending: from now on a paint waiting for a worker's
    // page gives up, and nothing more is decoded. Safe in a signal handler.
    static void EndWaits();
    // At the end of a process with no worker running: the decode threads
    // are joined.
    static void JoinWorkers();

    // The sharp rows held of the pages held as bands (ImageSlot::banded), at
    // their shown size; drawn over the page's coarse stand-in.
    struct Band {
        QString path;
        QSize page; // the page's shown size the band was made for
        BandRows rows;
        BandRows columns; // the whole width but on a page wider than the window
        QImage pixels;
        std::shared_ptr<const Book> book; // the page's, as listed
    };
    const std::vector<Band>& Bands() const { return bands_; }
    // Called at each paint with the window's offset (and its sideways pan):
    // a finished band is taken in; a page held as bands whose rows in the
    // window (and half a window beside) no band holds gets one decoded on the
    // pool, from a window above to a window below what is shown, and of a
    // page wider than the window the columns shown and half a window beside
    // (a quarter wanted);
    // bands a window or more away from the window are let go, and a band
    // decode no longer wanted is stopped.
    void KeepBands(int scrollOffset, int clientHeight, int panX = 0);
    // Band decodes started so far.
    int BandDecodeCount() const { return bandDecodes_; }

    // Files decoded so far (successful or not), for tests and diagnostics.
    int DecodeCount() const { return shared_->decodes.load(std::memory_order_relaxed); }
    // Of those, the ones decoded on the calling (UI) thread.
    int HereDecodeCount() const { return hereDecodes_; }
    // Workers started so far.
    int PrefetchCount() const { return prefetches_; }
    // Of those, the ones started beside another for a page in the window.
    int SideDecodeCount() const { return sideDecodes_; }

private:
    // A slot the worker filled, and how many entries from its position on
    // failed before it (they leave the list when the result is taken in).
    struct Prefetched {
        ImageSlot slot;
        int dropped = 0;
    };
    // A worker's result. The worker alone writes it until it sets done, its
    // last touch; the UI thread reads it only after, and frees it. What it
    // was started for is the UI thread's alone.
    struct Mailbox {
        Prefetched result;
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false}; // the decode stops at its next row
        bool Done() const { return done.load(std::memory_order_acquire); }
        PixelClaim claim; // what the decode allocated, until its result is taken in or let go
        QString path;        // the entry it started at
        bool single = false; // that entry only: a failure drops nothing
        std::uint64_t generation = 0;
        FitParams fit;
    };
    // What the workers use beside their mailbox.
    struct Shared {
        BufferPool pool; // locks itself
        std::atomic<int> decodes{0};
        PreviewPictures pictures; // locks itself
        // Decodes that have yet to ring: each rings after it is done, so
        // that the ring never comes before the result it announces, and
        // touches this last.
        std::atomic<int> ringing{0};
        std::function<void()> ready; // the slots' thread alone
        // A worker's end, called on the slots' thread from its loop.
        WakeUp wake{[this] { if (ready) ready(); }};
    };
    // The list as a call sees it: the caller's, less what the call found
    // undecodable so far.
    struct Listing {
        QStringList paths;
        int index = 0;
        SlotsOutcome outcome;
        std::shared_ptr<const Book> book; // the pages', null for a folder's files
        void Drop(int position, int count);
        Page PageAt(int position) const { return PageIn(book, paths.value(position)); }
    };

    // What one reload decides by, passed through its stages.
    struct Reload {
        Listing& list;
        const LoadParams& params;
        int scrollOffset = 0;
        bool prefetch = false;
        bool workerMay = false;  // a decode may start on the worker
        bool nextInView = false; // set once the current page's height is known
        bool sizeOnly = false;   // no read-ahead: pages out of view keep their size alone
        bool previousInReach = true; // else the page above keeps its size alone
    };
    // The stages of a reload, in order. Those that return a bool say
    // whether a later reload has more to do for their page.
    void RefitHeld(const Reload& reload);
    // The current page not held goes on its way (true: nothing more to do now).
    bool PendCurrent(Reload& reload);
    // A current page whose file holds more pixels than kHeavyWindows windows
    // and kHeavyPixels (a decode of more than a frame or two, whatever the
    // window), or a page of a book still to be unpacked (as long as the
    // unpacking takes), is shown at once as its preview (true), the last
    // frame let go: a tone at the last page's size for the page unpacked.
    bool StandInForHeavy(const Reload& reload);
    static constexpr qint64 kHeavyWindows = 16;
    static constexpr qint64 kHeavyPixels = qint64(4) << 20;
    bool FillCurrent(Reload& reload);
    bool FillNext(Reload& reload);
    bool FillPrevious(Reload& reload);
    bool ReadAhead(Reload& reload);
    // A size alone come into view becomes a preview: its picture is asked
    // of the pool.
    void ShowSizeAgain(ImageSlot& slot, const Reload& reload, int position);
    // A preview of the page made on this thread: with Picture, the picture
    // made ahead on its thread, or else the quick reduced one decoded here.
    bool PreviewHere(ImageSlot& slot, const Page& page, const LoadParams& params, QSize guess,
                     PreviewKind kind = PreviewKind::Picture);
    // The page's preview picture made on the pool unless it is made or on
    // its way; shown: its arrival rings.
    void AskPicture(const Page& page, bool shown);
    // Reading outruns the decodes: the pictures of the pages from from up
    // to three after the current one, those not held, are asked ahead.
    void AskPicturesAhead(const Listing& list, int from);
    // Whether a worker may start now.
    bool Startable() const;

    // Says what these slots hold to the one budget of every page held.
    void Publish();
    // Publishes on every way out of a call that changes what is held.
    class PublishOnExit {
    public:
        explicit PublishOnExit(ImageSlots& slots) : slots_(slots) {}
        ~PublishOnExit() { slots_.Publish(); }
        PublishOnExit(const PublishOnExit&) = delete;
        PublishOnExit& operator=(const PublishOnExit&) = delete;

    private:
        ImageSlots& slots_;
    };
    void Empty(ImageSlot& slot);
    // Scales slot's image from its source by the fit.
    void Fit(ImageSlot& slot, const FitParams& fit);
    void LoadSlot(ImageSlot& slot, Listing& list, int position, const LoadParams& params);
    void StartWorker(const Listing& list, int position, bool single, const LoadParams& params);
    // A decode on the pool for the entry at position, into a mailbox of its own.
    std::unique_ptr<Mailbox> Launch(const Listing& list, int position, bool single, const LoadParams& params);
    // Takes the side decode in where its preview still stands, or lets it go.
    void CollectSide();
    // A page beside the one read whose source does not serve a new fit
    // becomes a preview of itself: what it shows, stretched to its new size.
    bool StretchAsPreview(ImageSlot& slot, const FitParams& fit);
    // A page out of view becomes its size alone: a tone drawn at its place,
    // its pixels let go.
    void KeepSizeOnly(ImageSlot& slot);
    // Decodes a page the window shows as a preview on the worker, first:
    // true when a worker is on it.
    bool StartVisible(const Reload& reload, int position, bool single);
    // Whether a held slot's page reaches into the window at the reload's offset.
    bool InWindow(const ImageSlot& slot, const Reload& reload) const;
    // Where the running worker's page is in the list, when the index wants
    // it; -1 otherwise.
    int WantedWorkerPosition(const Listing& list) const;
    bool WorkerFor(const Listing& list, int position) const;
    void Collect(Listing& list, bool wait);
    // Whether a held slot (or the one just arrived) is the entry at position.
    bool Holds(const Listing& list, int position) const;
    // Puts what is held in the places the index wants, emptying the rest;
    // without force only once the current page is held.
    void Arrange(const Listing& list, bool force);
    // Lets a running decode (the worker, or the side decode) go on without
    // waiting for it; its result is thrown away once it arrives. cancel: it
    // stops at its next row. Nothing when none runs.
    void Abandon(std::unique_ptr<Mailbox>& running, bool cancel);
    void SweepAbandoned();

    // A band on its way: the worker writes band.pixels, then sets done.
    struct BandJob {
        Band band;
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};
        bool Done() const { return done.load(std::memory_order_acquire); }
    };
    // Where a page held as bands stands: its slot and its top in the window.
    struct BandedPage {
        const ImageSlot* slot;
        int top;
        int left; // its left edge in the window
    };
    std::vector<BandedPage> BandedPages(int scrollOffset, int panX) const;
    // Whether the slot's page is drawn from bands: held as bands, or a
    // preview of a page file that will be.
    bool BandsServe(const ImageSlot& slot) const;
    void StartBand(const ImageSlot& slot, BandRows rows, BandRows columns);

    ImageSlot previous_, current_, next_, ahead_;
    // Where the window stood at the last paint (WantShown, ReloadSlots).
    int shownOffset_ = 0, shownHeight_ = 0;
    ImageSlot arrived_; // the worker's last result, until it has its place
    bool needsReload_ = true;
    bool needsRefit_ = false;
    bool pagePending_ = false;
    bool prefetchHeld_ = false;
    bool pageOnPool_ = false;
    QString failedPrevious_; // a previous entry that did not decode: not tried again
    QString refusedAhead_;   // read ahead past the budget: not read again while it would be
    qint64 readAheadBudget_ = DefaultReadAheadBudget();
    int hereDecodes_ = 0;

    HeldPixels held_; // what the budget counts of these slots
    std::unique_ptr<Shared> shared_ = std::make_unique<Shared>();
    BufferPool& pool_ = shared_->pool;
    int prefetches_ = 0;
    // The running worker; a result from another generation of the slots
    // (DropSlots) is dropped.
    std::unique_ptr<Mailbox> worker_;
    // Workers whose results are no longer wanted, still decoding: a page
    // turn or an open never waits for them. Past this many a new prefetch
    // waits its turn, so that they cannot pile up.
    static constexpr std::size_t kMaxAbandoned = 2;
    std::vector<std::unique_ptr<Mailbox>> abandoned_;
    // A second page the window shows as a preview, decoded beside the
    // running worker's (on another core) rather than after it; its result
    // takes its preview's place, or is dropped.
    std::unique_ptr<Mailbox> side_;
    QString sideFailed_; // left to the worker, which drops it from the list
    int sideDecodes_ = 0;
    std::uint64_t generation_ = 0;
    FitParams lastFit_; // the fit of the last reload
    std::vector<Band> bands_;
    // Band decodes running, or done and not yet taken in.
    std::vector<std::unique_ptr<BandJob>> bandJobs_;
    static constexpr int kMaxBandJobs = 2;
    QSet<QString> failedBands_; // pages whose band did not decode: the stand-in stays
    int bandDecodes_ = 0;
};
