#include "render/ImageSlots.h"

#include "imagelist/ImageList.h"

#include <cstring>
#include <utility>

void TearInto(const QImage& source, QImage& target) {
    const int w = source.width() / 2;
    const int h = source.height();
    Q_ASSERT(target.width() == w && target.height() == 2 * h);
    const std::size_t rowBytes = std::size_t(w) * 4;
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const uchar* row = source.constScanLine(y);
        std::memcpy(bits + y * stride, row + rowBytes, rowBytes);
        std::memcpy(bits + (h + y) * stride, row, rowBytes);
    }
}

bool TearImage(Image& image, BufferPool* pool) {
    const QSize torn(image.Width() / 2, image.Height() * 2);
    QImage target = pool ? pool->Take(torn) : QImage(torn, QImage::Format_RGB32);
    if (target.isNull()) return false; // one pixel wide, or too large: shown whole
    TearInto(image.Pixels(), target);
    QImage old = std::exchange(image.Pixels(), std::move(target));
    if (pool) pool->Give(std::move(old));
    return true;
}

void ImageSlots::WaitForPrefetch() {
    if (worker_.joinable()) worker_.join();
}

void ImageSlots::Empty(ImageSlot& slot) {
    pool_.Give(std::move(slot.image.Pixels()));
    slot.image.Destroy();
    slot.DecodedWidth = slot.DecodedHeight = 0;
    slot.TearFactor = 1;
}

void ImageSlots::DropSlots() {
    WaitForPrefetch();
    NeedsReload = true;
    Empty(next);
    Empty(current);
    Empty(previous);
}

bool ImageSlots::Decode(ImageSlot& slot, const QString& path, const LoadParams& params) {
    decodes_.fetch_add(1, std::memory_order_relaxed);
    if (!slot.image.Load(path, &pool_)) {
        Empty(slot);
        return false;
    }
    slot.DecodedWidth = slot.image.Width();
    slot.DecodedHeight = slot.image.Height();
    const bool tear =
        params.TearAlways ||
        (params.TearIfWider && unsigned(slot.DecodedWidth) > unsigned(params.hp_threshold));
    slot.TearFactor = tear && TearImage(slot.image, &pool_) ? 2 : 1;
    return true;
}

void ImageSlots::LoadSlot(ImageSlot& slot, ImageList& images, int position,
                          const LoadParams& params) {
    while (position >= 0 && position < images.Count()) {
        if (Decode(slot, images.imagePaths.at(position), params)) return;
        images.imagePaths.removeAt(position); // undecodable: gone from the list for good
    }
    Empty(slot);
}

void ImageSlots::ReloadSlots(ImageList& images, const LoadParams& params, int scrollOffset,
                             int autoSliderMode) {
    WaitForPrefetch();
    if (MovedForward) {
        Empty(previous);
        std::swap(previous, current);
        std::swap(current, next);
    }
    if (MovedBack) {
        Empty(next);
        std::swap(next, current);
        std::swap(current, previous);
    }

    const int index = images.currentIndex;
    bool fitPrevious = false, fitCurrent = false, fitNext = false;
    if (previous.IsEmpty() && index > 0 && images.Has(index - 1)) {
        // One attempt: a failure leaves the entry for the next reload.
        fitPrevious = Decode(previous, images.imagePaths.at(index - 1), params);
    }
    if (current.IsEmpty()) {
        LoadSlot(current, images, index, params);
        fitCurrent = true;
    }
    if (index + 1 < images.Count() && next.IsEmpty()) {
        if (current.Height() + scrollOffset < params.fit.clientHeight || autoSliderMode != 2) {
            LoadSlot(next, images, index + 1, params);
            fitNext = true;
        } else {
            // What the status texts need while the worker owns the list.
            listAtPrefetch_ = {images.CurrentPath(), images.Count()};
            busy_.store(true, std::memory_order_release);
            ++prefetches_;
            worker_ = std::thread(&ImageSlots::PrefetchNext, this, std::ref(images), index, params);
        }
    }
    if (fitPrevious && !previous.IsEmpty())
        FitSlotImage(previous.image, previous.TearFactor, params.fit, &pool_);
    if (fitCurrent && !current.IsEmpty())
        FitSlotImage(current.image, current.TearFactor, params.fit, &pool_);
    if (fitNext && !next.IsEmpty()) FitSlotImage(next.image, next.TearFactor, params.fit, &pool_);

    NeedsReload = false;
    MovedBack = false;
    MovedForward = false;
}

void ImageSlots::PrefetchNext(ImageList& images, int index, LoadParams params) {
    LoadSlot(next, images, index + 1, params);
    if (!next.IsEmpty()) FitSlotImage(next.image, next.TearFactor, params.fit, &pool_);
    busy_.store(false, std::memory_order_release);
}
