#include "app/Thumbnailer.h"

#include "book/Book.h"
#include "book/Page.h"
#include "book/FileStamp.h"
#include "common/NativeNames.h"
#include "library/ThumbnailCache.h"
#include "render/DecodeWorker.h"
#include "render/Image.h"
#include "render/Scaling.h"
#include "render/WakeUp.h"

#include <mutex>
#include <vector>

namespace {

// Two at a time: the pages the reader turns to keep a decode thread, and
// a grid that asks for hundreds takes turns with them.
constexpr int kAtOnce = 3;
// What the held thumbnails may take; past it those no longer wanted go.
constexpr qint64 kHeldBudget = 32ll << 20;
// The program's own folder for pages inside books.
constexpr qint64 kOwnCacheBytes = 64ll << 20;
// OpenCV's area resampling: the sharpest for a large reduction.
constexpr int kAreaResample = 3;

} // namespace

MadeThumbnail MakeThumbnail(const Page& page, int edge, ThumbnailCache& desktop,
                            ThumbnailCache& own) {
    const int most = ThumbnailCache::FolderEdge(edge);
    ThumbSource source;
    ThumbnailCache* cache = &desktop;
    FileStamp stamp;
    if (const std::shared_ptr<const Book> book = page.BookNow()) {
        // A page of a book changes when its book does.
        if (!StampOf(book->Path(), stamp)) return {};
        source.uri = ThumbnailCache::FileUri(book->Path()) + QLatin1Char('#') +
                     QString::fromLatin1(EncodeKeepingBytes(page.entry).toPercentEncoding("/"));
        cache = &own;
    } else {
        if (!StampOf(page.path, stamp)) return {};
        source.uri = ThumbnailCache::FileUri(page.path);
    }
    source.mtime = stamp.ModifiedSeconds();
    if (std::optional<QImage> kept = cache->Find(source, most)) {
        ToOpaqueRgb32(*kept);
        return {*kept, true};
    }
    Image image;
    QSize full;
    const auto minimum = [most](QSize size) {
        return size.scaled(most, most, Qt::KeepAspectRatio).boundedTo(size);
    };
    if (!image.Load(page, nullptr, minimum, &full)) return {};
    // By the pages' own resampler, on this thread: Qt's smooth scaling of
    // a large picture hands it to a thread pool of its own.
    if (image.Width() > most || image.Height() > most) {
        const QSize box = image.Size().scaled(most, most, Qt::KeepAspectRatio);
        ResizeSlotImage(image, box.width(), box.height(), kAreaResample, nullptr);
    }
    QImage thumb = image.Pixels();
    if (thumb.width() > most || thumb.height() > most) return {}; // could not be resampled
    cache->Store(source, most, thumb, full);
    return {thumb, false};
}

struct Thumbnailer::Shared {
    struct Result {
        QString page;
        int edge = 0;
        MadeThumbnail made;
    };
    std::mutex mutex;
    std::function<void()> ring; // empty once the thumbnailer is gone
    std::vector<Result> results;
};

Thumbnailer::Thumbnailer() : shared_(std::make_shared<Shared>()) {
    wake_ = std::make_unique<WakeUp>([this] { TakeResults(); });
    shared_->ring = [wake = wake_.get()] { wake->Ring(); };
    SetCacheRoots(ThumbnailCache::DesktopRoot(), ThumbnailCache::OwnRoot());
}

Thumbnailer::~Thumbnailer() {
    // Tasks still running finish into the shared results, which they hold.
    std::lock_guard lock(shared_->mutex);
    shared_->ring = nullptr;
}

void Thumbnailer::SetCacheRoots(const QString& desktop, const QString& own) {
    desktop_ = std::make_shared<ThumbnailCache>(desktop);
    own_ = std::make_shared<ThumbnailCache>(own, kOwnCacheBytes);
}

void Thumbnailer::SetArrived(std::function<void()> arrived) {
    arrived_ = std::move(arrived);
}

void Thumbnailer::SetEdge(int edge) {
    edge = ThumbnailCache::FolderEdge(edge);
    if (edge == edge_) return;
    edge_ = edge;
    held_.clear();
    heldBytes_ = 0;
}

void Thumbnailer::Want(const QStringList& pages) {
    wanted_ = pages;
    queue_.clear();
    for (const QString& page : pages) {
        if (!held_.contains(page) && !underway_.contains(page)) queue_ << page;
    }
    StartMore();
}

Thumbnailer::State Thumbnailer::StateOf(const QString& page) const {
    const auto it = held_.constFind(page);
    if (it == held_.cend()) return State::Waiting;
    return it->isNull() ? State::Broken : State::Ready;
}

QImage Thumbnailer::Thumbnail(const QString& page) const {
    return held_.value(page);
}

void Thumbnailer::StartMore() {
    while (underway_.size() < kAtOnce && !queue_.isEmpty()) {
        const QString page = queue_.takeFirst();
        underway_.insert(page);
        RunOnDecodePool([shared = shared_, desktop = desktop_, own = own_, page, edge = edge_,
                         typed = PageIn(book_, page)] {
            MadeThumbnail made;
            try {
                made = MakeThumbnail(typed, edge, *desktop, *own);
            } catch (...) {
                made = {}; // out of memory: shown as a page that does not decode
            }
            std::lock_guard lock(shared->mutex);
            shared->results.push_back({page, edge, std::move(made)});
            if (shared->ring) shared->ring();
        });
    }
}

void Thumbnailer::TakeResults() {
    std::vector<Shared::Result> results;
    {
        std::lock_guard lock(shared_->mutex);
        results.swap(shared_->results);
    }
    for (Shared::Result& result : results) {
        underway_.remove(result.page);
        if (result.edge != edge_) continue; // made for another size
        if (!result.made.fromCache) ++decoded_;
        heldBytes_ += result.made.image.sizeInBytes();
        held_.insert(result.page, std::move(result.made.image));
    }
    KeepWithinBudget();
    StartMore();
    if (arrived_) arrived_();
}

void Thumbnailer::KeepWithinBudget() {
    if (heldBytes_ <= kHeldBudget) return;
    const QSet<QString> wanted(wanted_.cbegin(), wanted_.cend());
    for (auto it = held_.begin(); it != held_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        heldBytes_ -= it->sizeInBytes();
        it = held_.erase(it);
    }
}
