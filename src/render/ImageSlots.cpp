#include "render/ImageSlots.h"

#include "render/DecodeCancel.h"
#include "render/DecodeWorker.h"
#include "render/PagePreview.h"
#include "render/Scaling.h"

#include "book/Page.h"

#include <algorithm>
#include <climits>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

qint64 DefaultReadAheadBudget() {
    qint64 memory = 0;
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status)) memory = qint64(status.ullTotalPhys);
#else
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) memory = qint64(pages) * pageSize;
#endif
    const qint64 cap = qint64(256) << 20;
    return memory > 0 ? qMin(memory / 4, cap) : cap / 4;
}

void ImageSlots::Empty(ImageSlot& slot) {
    EmptySlot(slot, pool_);
}

void ImageSlots::Publish() {
    held_.Set(HeldBytes() + shared_->pool.KeptBytes());
}

void ImageSlots::TrimPool() {
    const PublishOnExit publish(*this);
    pool_.Trim();
}

bool ImageSlots::PreviousInReach(int scrollOffset, const FitParams& fit) {
    // One page at a time, a step back is a page back; without a window
    // there is no step to measure.
    return fit.singleImage || fit.clientHeight <= 0 || qint64(scrollOffset) + fit.clientHeight > 0;
}

qint64 ImageSlots::HeldBytes() const {
    qint64 bytes = 0;
    for (const ImageSlot* slot : {&previous_, &current_, &next_, &ahead_, &arrived_})
        bytes += SlotBytes(*slot);
    for (const Band& band : bands_) bytes += band.pixels.sizeInBytes();
    return bytes;
}

std::vector<ImageSlots::BandedPage> ImageSlots::BandedPages(int scrollOffset, int panX) const {
    std::vector<BandedPage> pages;
    const int clientWidth = lastFit_.clientWidth;
    const auto add = [&](const ImageSlot& slot, qint64 top) {
        if (!BandsServe(slot) || slot.IsEmpty() || slot.path.isEmpty()) return;
        // Centred as the strip places it; without a window width, all of it.
        const qint64 left = clientWidth > 0 ? qint64(clientWidth / 2) - slot.Width() / 2 + panX : 0;
        pages.push_back({&slot, int(std::clamp<qint64>(top, INT_MIN / 2, INT_MAX / 2)),
                         int(std::clamp<qint64>(left, INT_MIN / 2, INT_MAX / 2))});
    };
    add(current_, scrollOffset);
    add(previous_, qint64(scrollOffset) - previous_.Height());
    add(next_, qint64(scrollOffset) + current_.Height());
    return pages;
}

bool ImageSlots::BandsServe(const ImageSlot& slot) const {
    // A page file still on its way that will be held as bands gets its
    // bands at once, over its preview: the rows in view are read long
    // before the coarse stand-in, which reads the whole file. (A page of a
    // book may stand at a guessed size until its header is at hand.)
    return slot.banded || (slot.IsPreview() && !slot.book && slot.TearFactor == 1 &&
                           HeldAsBands(slot.previewSize, lastFit_));
}

void ImageSlots::StartBand(const ImageSlot& slot, BandRows rows, BandRows columns) {
    auto job = std::make_unique<BandJob>();
    job->band = {slot.path, slot.ShownSize(), rows, columns, {}, slot.book};
    ++bandDecodes_;
    shared_->ringing.fetch_add(1, std::memory_order_relaxed);
    RunOnDecodePool([job = job.get(), shared = shared_.get(),
                     full = QSize(slot.DecodedWidth, slot.DecodedHeight), method = lastFit_.resizeMethod] {
        const CancelScope scope(&job->cancel);
        try {
            job->band.pixels = DecodeBand(PageIn(job->band.book, job->band.path), full, job->band.page,
                                          job->band.rows, job->band.columns, method);
        } catch (...) {
            job->band.pixels = QImage(); // out of memory: the stand-in stays
        }
        job->done.store(true, std::memory_order_release); // the job's last touch
        shared->wake.Ring();
        shared->ringing.fetch_sub(1, std::memory_order_release); // the last touch of what is shared
    });
    bandJobs_.push_back(std::move(job));
}

void ImageSlots::KeepBands(int scrollOffset, int clientHeight, int panX) {
    const PublishOnExit publish(*this);
    if (clientHeight <= 0) return;
    const std::vector<BandedPage> pages = BandedPages(scrollOffset, panX);
    // The columns of a page near the window: all of a page no wider than it.
    const int clientWidth = lastFit_.clientWidth;
    const auto columnsNear = [clientWidth](const BandedPage& page, int margin) {
        const int width = page.slot->Width();
        return clientWidth > 0 ? RowsNearWindow(page.left, width, clientWidth, margin) : BandRows{0, width};
    };
    const auto pageOf = [&pages](const Band& band) -> const BandedPage* {
        for (const BandedPage& page : pages)
            if (page.slot->path == band.path && page.slot->ShownSize() == band.page) return &page;
        return nullptr;
    };
    // Far means a window or more from what the window shows: a band spans
    // a window above and below the view it was made for, so two at most
    // meet that while reading on.
    const auto near = [&](const BandedPage* page, const Band& band) {
        return page &&
               RowsNearWindow(page->top, page->slot->Height(), clientHeight, clientHeight).Meets(band.rows) &&
               columnsNear(*page, clientWidth).Meets(band.columns);
    };
    std::erase_if(bandJobs_, [&](std::unique_ptr<BandJob>& job) {
        if (!job->Done()) return false;
        const bool stopped = job->cancel.load(std::memory_order_relaxed);
        if (!stopped && job->band.pixels.isNull()) failedBands_.insert(job->band.path); // not tried again
        else if (!stopped && near(pageOf(job->band), job->band)) bands_.push_back(std::move(job->band));
        return true;
    });
    std::erase_if(bands_, [&](const Band& band) { return !near(pageOf(band), band); });
    int running = 0;
    for (const std::unique_ptr<BandJob>& job : bandJobs_) {
        if (!near(pageOf(job->band), job->band)) job->cancel.store(true, std::memory_order_relaxed);
        ++running;
    }
    for (const BandedPage& page : pages) {
        const int height = page.slot->Height();
        const BandRows wanted = RowsNearWindow(page.top, height, clientHeight, clientHeight / 2);
        const BandRows wantedColumns = columnsNear(page, clientWidth / 4);
        if (wanted.rows <= 0 || wantedColumns.rows <= 0 || failedBands_.contains(page.slot->path)) continue;
        const auto holds = [&](const Band& band) {
            return band.path == page.slot->path && band.page == page.slot->ShownSize() &&
                   band.rows.Holds(wanted) && band.columns.Holds(wantedColumns);
        };
        if (std::any_of(bands_.begin(), bands_.end(), holds)) continue;
        if (std::any_of(bandJobs_.begin(), bandJobs_.end(), [&](const std::unique_ptr<BandJob>& job) {
                return !job->cancel.load(std::memory_order_relaxed) && holds(job->band);
            }))
            continue;
        // A few at a time, those stopped included: the next paint, rung by
        // a band's end, starts the rest.
        if (running >= kMaxBandJobs) break;
        StartBand(*page.slot, RowsNearWindow(page.top, height, clientHeight, clientHeight),
                  columnsNear(page, clientWidth / 2));
        ++running;
    }
}

void ImageSlots::FitPending() {
    for (ImageSlot* slot : {&previous_, &current_, &next_}) {
        if (slot->fitPending) Fit(*slot, lastFit_);
    }
}

void ImageSlots::FitVisible(int scrollOffset, int clientHeight) {
    if (previous_.fitPending && scrollOffset > 0) Fit(previous_, lastFit_);
    if (current_.fitPending) Fit(current_, lastFit_);
    if (next_.fitPending && qint64(current_.Height()) + scrollOffset < clientHeight)
        Fit(next_, lastFit_);
}

QSize ImageSlots::NextSize() const {
    if (!next_.fitPending) return next_.ShownSize();
    return FittedSize(NominalSize(next_), next_.TearFactor, lastFit_);
}

void ImageSlots::Refit() {
    // A running worker's result is taken in all the same and scaled anew.
    needsRefit_ = needsReload_ = true;
}

void ImageSlots::Fit(ImageSlot& slot, const FitParams& fit) {
    slot.fitPending = false;
    if (slot.source.IsValid()) {
        // Back to the source's pixels (shared, no copy), then scaled anew.
        QImage scaled = std::exchange(slot.image.Pixels(), slot.source.Pixels());
        if (scaled.constBits() != slot.source.Pixels().constBits()) pool_.Give(std::move(scaled));
    }
    if (!slot.image.IsValid()) return;
    FitDecoded(slot, fit, &pool_);
}

void ImageSlots::DropSlots() {
    const PublishOnExit publish(*this);
    ++generation_; // a running worker's result no longer fits
    needsReload_ = true;
    pagePending_ = false;
    failedPrevious_.clear();
    refusedAhead_.clear();
    sideFailed_.clear();
    for (ImageSlot* slot : {&arrived_, &ahead_, &next_, &current_, &previous_}) Empty(*slot);
    bands_.clear();
    failedBands_.clear();
    for (std::unique_ptr<BandJob>& job : bandJobs_) job->cancel.store(true, std::memory_order_relaxed);
}

ImageSlots::~ImageSlots() {
    shared_->ready = nullptr; // a worker's end still queued calls no one
    Abandon(side_, false);
    SweepAbandoned();
    std::erase_if(bandJobs_, [](const std::unique_ptr<BandJob>& job) { return job->Done(); });
    // Left to the workers still running; only the end of the process (or a
    // test) destroys slots with workers running: what is shared until the
    // last has rung, a mailbox until it is done.
    if (shared_->ringing.load(std::memory_order_acquire) > 0) static_cast<void>(shared_.release());
    if (!worker_ && abandoned_.empty() && bandJobs_.empty()) return;
    static_cast<void>(worker_.release());
    for (std::unique_ptr<Mailbox>& mailbox : abandoned_) static_cast<void>(mailbox.release());
    for (std::unique_ptr<BandJob>& job : bandJobs_) static_cast<void>(job.release());
}

void ImageSlots::WaitForPrefetch() {
    Abandon(worker_, false);
    Abandon(side_, false);
    // Every one of them, even at the end of the process: what they write
    // into is freed here.
    for (std::unique_ptr<Mailbox>& mailbox : abandoned_) {
        AwaitDecodeTask([&mailbox] { return mailbox->Done(); }, false);
        Empty(mailbox->result.slot);
    }
    abandoned_.clear();
    for (const std::unique_ptr<BandJob>& job : bandJobs_) {
        job->cancel.store(true, std::memory_order_relaxed);
        AwaitDecodeTask([&job] { return job->Done(); }, false);
    }
    bandJobs_.clear();
}

void ImageSlots::AwaitWorkerRoom() {
    AwaitDecodeTask([this] {
        SweepAbandoned();
        return abandoned_.size() < kMaxAbandoned;
    }, true);
}

void ImageSlots::Abandon(std::unique_ptr<Mailbox>& running, bool cancel) {
    if (!running) return;
    if (cancel) running->cancel.store(true, std::memory_order_relaxed);
    abandoned_.push_back(std::move(running));
}

void ImageSlots::SweepAbandoned() {
    std::erase_if(abandoned_, [this](std::unique_ptr<Mailbox>& mailbox) {
        if (!mailbox->Done()) return false;
        Empty(mailbox->result.slot);
        return true;
    });
}

void ImageSlots::Listing::Drop(int position, int count) {
    count = qMin(count, int(paths.size()) - position);
    if (position < 0 || count <= 0) return;
    paths.remove(position, count);
    outcome.dropped.push_back({position, count});
}

bool ImageSlots::Holds(const Listing& list, int position) const {
    if (position < 0 || position >= list.paths.size()) return false;
    const QString& path = list.paths.at(position);
    for (const ImageSlot* slot : {&previous_, &current_, &next_, &ahead_, &arrived_}) {
        if (!slot->IsEmpty() && slot->path == path) return true;
    }
    return false;
}

void ImageSlots::Arrange(const Listing& list, bool force) {
    if (!force && !Holds(list, list.index)) return;
    pagePending_ = false;
    // The full decode takes the place of its page's preview.
    for (ImageSlot* slot : {&previous_, &current_, &next_, &ahead_})
        if (slot->IsPreview() && !arrived_.IsEmpty() && arrived_.path == slot->path) Empty(*slot);
    ImageSlot* const places[4] = {&previous_, &current_, &next_, &ahead_};
    ImageSlot arranged[4];
    for (ImageSlot* slot : {&previous_, &current_, &next_, &ahead_, &arrived_}) {
        if (slot->IsEmpty()) continue;
        for (int k = 0; k < 4; ++k) {
            const int at = list.index - 1 + k;
            if (arranged[k].IsEmpty() && at >= 0 && at < list.paths.size() &&
                list.paths.at(at) == slot->path) {
                std::swap(arranged[k], *slot);
                break;
            }
        }
        Empty(*slot); // wanted nowhere now
    }
    for (int k = 0; k < 4; ++k) std::swap(*places[k], arranged[k]);
    if (!previous_.fitPending) DropSource(previous_, pool_);
}

int ImageSlots::WantedWorkerPosition(const Listing& list) const {
    if (WorkerFor(list, list.index)) return list.index;
    // The pages beside the current one only once it is held: a page passed
    // over by quick steps is not decoded to the end.
    if (!Holds(list, list.index)) return -1;
    for (const int position : {list.index + 1, list.index - 1, list.index + 2})
        if (WorkerFor(list, position)) return position;
    return -1;
}

bool ImageSlots::WorkerFor(const Listing& list, int position) const {
    return worker_ && worker_->generation == generation_ && position >= 0 &&
           position < list.paths.size() && list.paths.at(position) == worker_->path;
}

bool ImageSlots::StandInForPending(const ImageList& images, const LoadParams& params) {
    if (!pagePending_ || !images.HasCurrent()) return false;
    const PublishOnExit publish(*this);
    const Listing list{images.Paths(), images.CurrentIndex(), {}, images.InBook()};
    // A preview, as a page coming into view has: the size shown for the page
    // read last is the guess for a page of a book whose header is not at
    // hand yet.
    ImageSlot standIn;
    if (!PreviewHere(standIn, list.PageAt(list.index), params, current_.ShownSize())) return false;
    Arrange(list, true); // the last frame's pages to their places about the page
    if (current_.IsEmpty()) std::swap(current_, standIn);
    Empty(standIn);
    needsReload_ = true; // the page's decode, still under way, takes its place
    return true;
}

SlotsOutcome ImageSlots::CollectPrefetch(const ImageList& images, bool wait) {
    const PublishOnExit publish(*this);
    Listing list{images.Paths(), images.CurrentIndex(), {}, images.InBook()};
    Collect(list, wait);
    return std::move(list.outcome);
}

void ImageSlots::CollectSide() {
    if (!side_) return;
    ImageSlot* shown = nullptr;
    for (ImageSlot* slot : {&previous_, &current_, &next_})
        if (slot->IsPreview() && slot->path == side_->path) shown = slot;
    if (!shown || side_->generation != generation_) {
        Abandon(side_, true); // scrolled away from, or the slots dropped: no longer wanted
        return;
    }
    if (!side_->Done()) return;
    const std::unique_ptr<Mailbox> mailbox = std::move(side_);
    ImageSlot& result = mailbox->result.slot;
    bool fits = mailbox->fit == lastFit_;
    if (!result.IsEmpty() && !fits && (SourceServes(result, lastFit_) || ShownServes(result, lastFit_))) {
        Fit(result, lastFit_);
        fits = true;
    }
    if (result.IsEmpty() || !fits) {
        // Failed (the worker decodes it again and drops it from the list),
        // or made for another fit: the next reload decodes it.
        if (result.IsEmpty()) sideFailed_ = mailbox->path;
        Empty(result);
        needsReload_ = true;
        return;
    }
    Empty(*shown);
    std::swap(*shown, result);
}

void ImageSlots::Collect(Listing& list, bool wait) {
    SweepAbandoned();
    CollectSide();
    if (!worker_) return;
    const int position = WantedWorkerPosition(list);
    if (position < 0) {
        Abandon(worker_, true);
        return;
    }
    if (!wait && !worker_->Done()) return;
    // A process told to end does not wait on.
    AwaitDecodeTask([this] { return worker_->Done(); }, true);
    if (!worker_->Done()) return;
    const std::unique_ptr<Mailbox> mailbox = std::move(worker_);
    Prefetched& result = mailbox->result;
    if (!mailbox->single) {
        list.Drop(position, result.dropped); // undecodable: gone for good
    } else if (result.slot.IsEmpty()) {
        failedPrevious_ = mailbox->path;
        if (previous_.IsPreview() && previous_.path == failedPrevious_) Empty(previous_);
    }
    Empty(arrived_);
    std::swap(arrived_, result.slot);
    Empty(result.slot);
    if (position == list.index + 2 && HeldBytes() > readAheadBudget_) {
        refusedAhead_ = arrived_.path; // larger than its estimate: the next page is enough
        Empty(arrived_);
    }
    if (!arrived_.IsEmpty() && !(mailbox->fit == lastFit_)) {
        // The fit changed meanwhile: scaled anew, or decoded again at the
        // next reload when it was decoded too small for the new fit.
        if (SourceServes(arrived_, lastFit_) || ShownServes(arrived_, lastFit_)) {
            Fit(arrived_, lastFit_);
        } else {
            Empty(arrived_);
            needsReload_ = true;
            list.outcome.reload = true;
        }
    }
    Arrange(list, false);
}

void ImageSlots::LoadSlot(ImageSlot& slot, Listing& list, int position, const LoadParams& params) {
    ++hereDecodes_;
    list.Drop(position,
              LoadFirstDecodable(slot, list.paths, list.book, position, params, {pool_, shared_->decodes}));
}

void ImageSlots::EndWaits() {
    EndDecodeTaskWaits();
}

void ImageSlots::JoinWorkers() {
    JoinDecodeThreads();
}

int ImageSlots::RunningWorkers() {
    return RunningDecodeTasks();
}

void ImageSlots::KeepSizeOnly(ImageSlot& slot) {
    if (slot.IsEmpty() || slot.banded || (slot.IsPreview() && slot.previewTone)) return;
    const QSize shown = slot.ShownSize();
    GiveBackPixels(slot, pool_);
    slot.image.Pixels() = PreviewTone();
    slot.previewSize = shown;
    slot.previewTone = true;
    slot.fitPending = false;
}

bool ImageSlots::ShowsPreview() const {
    const bool nextShown = qint64(current_.Height()) + shownOffset_ < shownHeight_;
    return current_.IsPreview() || (next_.IsPreview() && nextShown) || (previous_.IsPreview() && shownOffset_ > 0);
}

void ImageSlots::WantShown(int scrollOffset, int clientHeight) {
    shownOffset_ = scrollOffset;
    shownHeight_ = clientHeight;
    if (readAheadBudget_ > 0) {
        // The page above fell out of reach of a step back (its pixels go),
        // or came back into it (decoded on the worker).
        if (previous_.IsEmpty() || previous_.banded) return;
        FitParams fit = lastFit_;
        fit.clientHeight = clientHeight;
        const bool decoding = worker_ && worker_->path == previous_.path;
        if (PreviousInReach(scrollOffset, fit) ? previous_.previewTone && !decoding : !previous_.IsPreview())
            needsReload_ = true;
        return;
    }
    const bool nextShown = next_.IsPreview() && qint64(current_.Height()) + scrollOffset < clientHeight;
    if (nextShown || current_.IsPreview() || (previous_.IsPreview() && scrollOffset > 0)) needsReload_ = true;
}

bool ImageSlots::StretchAsPreview(ImageSlot& slot, const FitParams& fit) {
    const QSize fitted = FittedSize(NominalSize(slot), slot.TearFactor, fit);
    if (fitted.isEmpty()) return false;
    DropSource(slot, pool_);
    slot.banded = false; // decoded anew, whole
    slot.previewSize = fitted;
    slot.previewTone = false;
    slot.fitPending = false;
    return true;
}

bool ImageSlots::InWindow(const ImageSlot& slot, const Reload& reload) const {
    if (&slot == &current_) return true;
    if (&slot == &previous_) return reload.scrollOffset > 0;
    return &slot == &next_ && qint64(current_.Height()) + reload.scrollOffset < reload.params.fit.clientHeight;
}

bool ImageSlots::StartVisible(const Reload& reload, int position, bool single) {
    const Listing& list = reload.list;
    const LoadParams& params = reload.params;
    if (WorkerFor(list, position)) return true;
    if (!reload.workerMay) return false;
    const QString& path = list.paths.value(position);
    if (side_ && side_->path == path && side_->generation == generation_) return true;
    if (worker_) {
        // The other preview in the window is decoded beside it, on another
        // core, or goes first. A stand-in scrolled out of view is no longer
        // in the window: its decode gives way.
        for (const ImageSlot* shown : {&previous_, &current_, &next_}) {
            if (!shown->IsPreview() || shown->path != worker_->path || !InWindow(*shown, reload)) continue;
            if (side_ || path == sideFailed_ || abandoned_.size() >= kMaxAbandoned) return false;
            side_ = Launch(list, position, true, params);
            ++sideDecodes_;
            return true;
        }
        // A page in the window goes before one out of view: that decode stops.
        Abandon(worker_, true);
    }
    if (abandoned_.size() >= kMaxAbandoned) return false;
    StartWorker(list, position, single, params);
    return true;
}

void ImageSlots::StartWorker(const Listing& list, int position, bool single,
                             const LoadParams& params) {
    worker_ = Launch(list, position, single, params);
}

std::unique_ptr<ImageSlots::Mailbox> ImageSlots::Launch(const Listing& list, int position, bool single,
                                                        const LoadParams& params) {
    auto mailbox = std::make_unique<Mailbox>();
    mailbox->path = list.paths.value(position);
    mailbox->single = single;
    mailbox->generation = generation_;
    mailbox->fit = params.fit;
    ++prefetches_;
    // The worker gets its own copy of the list (shared until either side
    // writes) and its own slot; it touches nothing the UI thread reads. It
    // writes into its mailbox and the pool, which outlive it, and wakes the
    // slots' thread when it ended.
    shared_->ringing.fetch_add(1, std::memory_order_relaxed);
    RunOnDecodePool([mailbox = mailbox.get(), shared = shared_.get(),
                     paths = single ? QStringList{mailbox->path} : list.paths, book = list.book,
                     from = single ? 0 : position, params, current = position == list.index] {
        const CancelScope scope(&mailbox->cancel);
        const ClaimScope claims(&mailbox->claim);
        Prefetched& result = mailbox->result;
        try {
            result.dropped = LoadFirstDecodable(result.slot, paths, book, from, params,
                                                {shared->pool, shared->decodes});
            if (!result.slot.IsEmpty() && !DecodeCancelled()) {
                FitDecoded(result.slot, params.fit, &shared->pool);
                if (current)
                    DropLargerSource(result.slot, shared->pool);
                else
                    DropSource(result.slot, shared->pool);
            }
        } catch (...) {
            EmptySlot(result.slot, shared->pool); // out of memory: the UI thread tries again
            result.dropped = 0;
        }
        // Done, then rung: the loop that takes the ring in finds the result
        // it announces. What is shared outlives the slots while a decode has
        // yet to ring.
        mailbox->done.store(true, std::memory_order_release); // the mailbox's last touch
        shared->wake.Ring();
        shared->ringing.fetch_sub(1, std::memory_order_release); // the last touch of what is shared
    });
    return mailbox;
}

SlotsOutcome ImageSlots::ReloadSlots(const ImageList& images, const LoadParams& params,
                                     int scrollOffset, bool prefetch) {
    const PublishOnExit publish(*this);
    shownOffset_ = scrollOffset;
    shownHeight_ = params.fit.clientHeight;
    Listing list{images.Paths(), images.CurrentIndex(), {}, images.InBook()};
    Collect(list, false); // a finished page taken in, one no longer wanted let go
    // The process is ending: the paints left show what is held.
    if (DecodeWaitsEnded()) return std::move(list.outcome);
    lastFit_ = params.fit;
    Reload reload{list, params, scrollOffset, prefetch, prefetch && !prefetchHeld_};
    if (needsRefit_) RefitHeld(reload);
    if (PendCurrent(reload)) {
        if (prefetch) AskPicturesAhead(list, list.index); // its stand-in's too, for a scroll meanwhile
        return std::move(list.outcome);
    }
    Arrange(list, true);
    const bool currentLater = FillCurrent(reload);
    // The next image first: reading goes forward.
    reload.nextInView = qint64(current_.Height()) + scrollOffset < params.fit.clientHeight;
    // Without read-ahead a page the window does not show is held as its
    // size alone, a preview decoded once it comes into view (WantShown).
    reload.sizeOnly = prefetch && readAheadBudget_ == 0;
    reload.previousInReach = PreviousInReach(scrollOffset, params.fit);
    const bool nextLater = FillNext(reload);
    const bool previousLater = FillPrevious(reload);
    FitVisible(scrollOffset, params.fit.clientHeight);
    if (reload.sizeOnly) {
        // Decoded pages scrolled out of view keep their size alone.
        if (!reload.nextInView) KeepSizeOnly(next_);
        if (scrollOffset <= 0) KeepSizeOnly(previous_);
    } else if (prefetch && !reload.previousInReach) {
        KeepSizeOnly(previous_); // a step back no longer shows it
    }
    const bool aheadLater = ReadAhead(reload);
    if (prefetch && (pagePending_ || ShowsPreview())) AskPicturesAhead(list, list.index + 1);
    needsReload_ = currentLater || previousLater || nextLater || aheadLater;
    return std::move(list.outcome);
}

void ImageSlots::RefitHeld(const Reload& reload) {
    // A new fit or window: every held image is scaled again from its
    // source when it is shown, or decoded again below when its source is
    // too small for the fit.
    const FitParams& fit = reload.params.fit;
    for (ImageSlot* slot : {&previous_, &current_, &next_, &ahead_, &arrived_}) {
        if (slot->IsEmpty()) continue;
        if (slot->IsPreview())
            Empty(*slot); // made anew at the new size
        else if (SourceServes(*slot, fit) || ShownServes(*slot, fit))
            slot->fitPending = true;
        else if (slot == &arrived_ || slot == &ahead_)
            Empty(*slot); // not shown: read again
        else if ((slot == &previous_ || slot == &next_ || (slot == &current_ && reload.workerMay)) &&
                 StretchAsPreview(*slot, fit))
            continue; // what it shows, stretched, until it is decoded anew on the worker
        else
            slot->path.clear(); // shown as it is until its page comes anew
    }
    needsRefit_ = false;
}

bool ImageSlots::Startable() const {
    return !worker_ && abandoned_.size() < kMaxAbandoned;
}

bool ImageSlots::PendCurrent(Reload& reload) {
    const Listing& list = reload.list;
    const int index = list.index;
    if (Holds(list, index) || index < 0 || index >= list.paths.size()) return false;
    const bool frameHeld = !previous_.IsEmpty() || !current_.IsEmpty() || !next_.IsEmpty();
    // A heavy page is not waited for behind the last frame: its stand-in
    // takes its place at once, and its decode comes as it comes.
    if (reload.workerMay && frameHeld && StandInForHeavy(reload)) return false;
    if (reload.workerMay && frameHeld) {
        // The frame on screen stays until the page arrives; a step
        // meanwhile lets this decode go.
        if (Startable()) StartWorker(list, index, false, reload.params);
    } else if (reload.prefetch && !frameHeld && (pageOnPool_ || IsDrawnPage(list.PageAt(index)))) {
        // The first page is decoded on the pool while the window is built,
        // the first of a list opened while the window answers; a PDF page,
        // which takes as long to draw as it has strokes (nothing in its
        // header says how long), is drawn there even without.
        if (Startable() && !WorkerFor(list, index)) StartWorker(list, index, false, reload.params);
    } else if (!WorkerFor(list, index)) {
        return false; // decoded here
    }
    // Never decoded twice, nor waited for: it comes as it arrives.
    pagePending_ = true;
    needsReload_ = true;
    return true;
}

bool ImageSlots::StandInForHeavy(const Reload& reload) {
    const Listing& list = reload.list;
    const Page page = list.PageAt(list.index);
    const FitParams& fit = reload.params.fit;
    ImageSlot standIn;
    // The header alone first: a light page keeps the last frame, which its
    // decode replaces within a frame or two, rather than a flash of tone.
    const bool heavy = MakePreview(standIn, page, reload.params, {}, PreviewKind::SizeOnly) &&
                       fit.clientWidth > 0 && fit.clientHeight > 0 &&
                       qint64(standIn.DecodedWidth) * standIn.DecodedHeight >
                           std::max(kHeavyPixels, kHeavyWindows * qint64(fit.clientWidth) * fit.clientHeight);
    // A book's page whose header is not at hand waits on its unpacking.
    const bool packed = !heavy && standIn.IsEmpty() && page.book && !IsDrawnPage(page) &&
                        MakePreview(standIn, page, reload.params, current_.ShownSize(), PreviewKind::SizeOnly);
    if (heavy) {
        ImageSlot picture;
        if (MakePreview(picture, page, reload.params)) std::swap(standIn, picture);
        Empty(picture);
    }
    if (heavy || packed) {
        Arrange(list, true); // the last frame's pages to their places about the page
        Empty(current_);
        std::swap(current_, standIn);
    }
    Empty(standIn);
    return heavy || packed;
}

bool ImageSlots::FillCurrent(Reload& reload) {
    const FitParams& fit = reload.params.fit;
    if (current_.IsEmpty()) {
        LoadSlot(current_, reload.list, reload.list.index, reload.params);
        if (!current_.IsEmpty()) {
            Fit(current_, fit);
            DropLargerSource(current_, pool_);
        }
    }
    if (current_.fitPending) Fit(current_, fit); // its height decides about the next
    // Scrolled onto a page still previewed: its decode goes first.
    return current_.IsPreview() &&
           !StartVisible(reload, reload.list.index, false);
}

void ImageSlots::ShowSizeAgain(ImageSlot& slot, const Reload& reload, int position) {
    // A size come into view is drawn as a page's preview is, until decoded.
    if (slot.previewTone) AskPicture(reload.list.PageAt(position), true);
}

bool ImageSlots::PreviewHere(ImageSlot& slot, const Page& page, const LoadParams& params, QSize guess,
                             PreviewKind kind) {
    QImage made = kind == PreviewKind::Picture ? shared_->pictures.Find(page.path) : QImage();
    // Not made ahead: the quick reduced picture is decoded here, since a
    // tone would leave the window unchanged while pages go by.
    if (made.isNull()) return MakePreview(slot, page, params, guess, kind);
    return MakePreview(slot, page, params, guess, PreviewKind::SizeOnly, std::move(made));
}

void ImageSlots::AskPicture(const Page& page, bool shown) {
    if (!shared_->pictures.Want(page.path, shown)) return;
    shared_->ringing.fetch_add(1, std::memory_order_relaxed);
    const auto make = [shared = shared_.get(), page] {
        QImage picture;
        try {
            // Pages gone by faster than their pictures were made are let go
            // before they are decoded.
            if (shared->pictures.Wanted(page.path)) picture = PreviewPicture(page);
        } catch (...) {
            picture = QImage(); // out of memory: the tone stays
        }
        if (shared->pictures.Made(page.path, std::move(picture))) shared->wake.Ring();
        shared->ringing.fetch_sub(1, std::memory_order_release); // the last touch of what is shared
    };
    RunForTheWindow(make, shown);
}

void ImageSlots::AskPicturesAhead(const Listing& list, int from) {
    // Cheap beside a decode (the entropy pass alone, a few ms), and kept
    // for a few pages only: three ahead keep up with presses faster than
    // the pages decode.
    for (int position = from; position <= list.index + 3 && position < list.paths.size(); ++position)
        if (position >= 0 && !Holds(list, position)) AskPicture(list.PageAt(position), false);
}

bool ImageSlots::TakePictures() {
    bool took = false;
    for (ImageSlot* slot : {&previous_, &current_, &next_}) {
        if (!slot->IsPreview() || !slot->previewTone) continue;
        QImage picture = shared_->pictures.Find(slot->path);
        if (picture.isNull()) continue;
        DressPreview(*slot, std::move(picture));
        took = true;
    }
    return took;
}

bool ImageSlots::FillNext(Reload& reload) {
    Listing& list = reload.list;
    const int position = list.index + 1;
    const LoadParams& params = reload.params;
    if (position >= list.paths.size()) return false;
    const bool inView = reload.nextInView;
    if (next_.IsPreview()) {
        if (inView) ShowSizeAgain(next_, reload, position);
        return (!reload.sizeOnly || inView) && !StartVisible(reload, position, false);
    }
    if (!next_.IsEmpty()) return false;
    if (reload.prefetch && inView && PreviewHere(next_, list.PageAt(position), params, current_.ShownSize()))
        return !StartVisible(reload, position, false); // shown at once as a preview
    if (reload.sizeOnly && !inView &&
        PreviewHere(next_, list.PageAt(position), params, current_.ShownSize(), PreviewKind::SizeOnly))
        return false; // its size alone, until it comes into view
    if (WorkerFor(list, position)) return true; // shown as it arrives
    if (inView || !reload.prefetch) {
        LoadSlot(next_, list, position, params);
        if (!next_.IsEmpty()) {
            Fit(next_, params.fit);
            DropSource(next_, pool_);
        }
        return false;
    }
    if (!reload.workerMay || !Startable()) return true;
    StartWorker(list, position, false, params);
    return false;
}

bool ImageSlots::FillPrevious(Reload& reload) {
    Listing& list = reload.list;
    const int position = list.index - 1;
    const LoadParams& params = reload.params;
    const bool inView = reload.scrollOffset > 0;
    if (previous_.IsPreview()) {
        if (inView) ShowSizeAgain(previous_, reload, position);
        if (!inView && (reload.sizeOnly || !reload.previousInReach)) return false; // its size alone
        if (inView || !previous_.previewTone) return !StartVisible(reload, position, true);
        // Its size come back into reach, out of view: decoded after the
        // next page, as the page above always is.
        if (!reload.workerMay || !Startable()) return !WorkerFor(list, position);
        StartWorker(list, position, true, params);
        return false;
    }
    if (!previous_.IsEmpty() || position < 0 || position >= list.paths.size() ||
        list.paths.at(position) == failedPrevious_)
        return false;
    // Out of view (the offset puts the current image's top at or above the
    // window's), it is decoded on the worker after the next one; in view,
    // shown as a preview meanwhile.
    if (reload.prefetch && inView && PreviewHere(previous_, list.PageAt(position), params, current_.ShownSize()))
        return !StartVisible(reload, position, true);
    // Its size alone until it comes into view (no read-ahead) or into reach
    // of a step back.
    const bool sizeAlone = reload.sizeOnly || (reload.prefetch && !reload.previousInReach);
    if (sizeAlone && !inView &&
        PreviewHere(previous_, list.PageAt(position), params, current_.ShownSize(), PreviewKind::SizeOnly))
        return false;
    if (reload.prefetch && !inView) {
        if (!reload.workerMay || !Startable()) return !WorkerFor(list, position);
        StartWorker(list, position, true, params);
        return false;
    }
    if (WorkerFor(list, position)) return true; // shown as it arrives
    // One attempt: a failure is not tried again until the slots are dropped.
    ++hereDecodes_;
    if (DecodeSlot(previous_, {list.PageAt(position), params}, {pool_, shared_->decodes})) {
        Fit(previous_, params.fit);
        DropSource(previous_, pool_);
    } else {
        failedPrevious_ = list.paths.at(position);
    }
    return false;
}

bool ImageSlots::ReadAhead(Reload& reload) {
    // Then the page after the next, once the next is held, when the pages
    // held and one more like the next stay within the budget.
    const Listing& list = reload.list;
    const int position = list.index + 2;
    if (!reload.prefetch || readAheadBudget_ <= 0 || !ahead_.IsEmpty() || position >= list.paths.size() ||
        list.paths.at(position) == refusedAhead_ || WorkerFor(list, position))
        return false;
    if (next_.IsEmpty() || next_.IsPreview() || !reload.workerMay || !Startable()) return true;
    if (HeldBytes() + SlotBytes(next_) <= readAheadBudget_)
        StartWorker(list, position, false, reload.params);
    else
        refusedAhead_ = list.paths.at(position);
    return false;
}
