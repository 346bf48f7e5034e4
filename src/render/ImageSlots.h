#pragma once

#include "render/BufferPool.h"
#include "render/Image.h"
#include "render/Scaling.h"

#include <QString>

#include <atomic>
#include <thread>

struct ImageList;

// One decoded image as it is drawn (torn and scaled), with the size the
// codec reported before either.
struct ImageSlot {
    Image image;
    int DecodedWidth = 0;
    int DecodedHeight = 0;
    int TearFactor = 1;

    bool IsEmpty() const { return !image.IsValid(); }
    int Width() const { return image.Width(); }
    int Height() const { return image.Height(); }
};

// Tears a page pair into a strip half as wide and twice as high: the right
// half on top, the left half below; an odd last column is dropped. False,
// with the image whole, when it is one pixel wide or too large to tear.
bool TearImage(Image& image, BufferPool* pool);
// The same into a target of the torn size.
void TearInto(const QImage& source, QImage& target);

// What loading reads from the view; the worker gets its own copy.
struct LoadParams {
    FitParams fit;
    bool TearIfWider = false;
    bool TearAlways = false;
    int hp_threshold = 1300;
};

// The previous, current and next images of the list, their loading, tearing
// and prefetch. While PrefetchBusy is set the worker owns the next slot and
// the image list; every UI-thread user calls WaitForPrefetch first.
class ImageSlots {
public:
    ImageSlots() = default;
    ~ImageSlots() { WaitForPrefetch(); }
    ImageSlots(const ImageSlots&) = delete;
    ImageSlots& operator=(const ImageSlots&) = delete;

    ImageSlot previous, current, next;
    bool NeedsReload = true;
    bool MovedForward = false;
    bool MovedBack = false;
    bool TearIfWider = false;
    bool TearAlways = false;

    bool PrefetchBusy() const { return busy_.load(std::memory_order_acquire); }
    void WaitForPrefetch();

    // Shifts or refills the slots for the list's current index; may start the
    // worker for the next image while the strip scrolls continuously.
    void ReloadSlots(ImageList& images, const LoadParams& params, int scrollOffset,
                     int autoSliderMode);
    // Empties all three slots; the next paint loads them anew.
    void DropSlots();
    // Decodes the entry at position into slot, removing entries that fail.
    void LoadSlot(ImageSlot& slot, ImageList& images, int position, const LoadParams& params);

    // The current path and the entry count when the running worker started;
    // the list itself is the worker's until it ends.
    struct ListView {
        QString currentPath;
        int count = 0;
    };
    const ListView& ListAtPrefetch() const { return listAtPrefetch_; }

    // Files decoded so far (successful or not), for tests and diagnostics.
    int DecodeCount() const { return decodes_.load(std::memory_order_relaxed); }
    // Workers started so far.
    int PrefetchCount() const { return prefetches_; }

private:
    bool Decode(ImageSlot& slot, const QString& path, const LoadParams& params);
    void Empty(ImageSlot& slot);
    void PrefetchNext(ImageList& images, int index, LoadParams params);

    BufferPool pool_;
    ListView listAtPrefetch_;
    std::atomic<bool> busy_{false};
    std::atomic<int> decodes_{0};
    int prefetches_ = 0;
    std::thread worker_;
};
