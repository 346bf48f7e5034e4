#include "render/SlotFit.h"

#include "render/PageBands.h"
#include "render/Scaling.h"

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
        // The right half goes on top, the left below it. An odd width loses its last column: at 5
        // pixels w is 2, and columns 2 and 3 are copied here.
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

bool TearsPage(QSize full, const LoadParams& params, bool anySize) {
    // A double page is wider than it is tall: a portrait scan wider than the
    // threshold is one page.
    return params.tearAlways ||
           (params.tearIfWider &&
            (anySize || unsigned(full.width()) > unsigned(params.tearThreshold)) &&
            full.width() > full.height());
}

namespace {

// The size to decode or draw full at for the fit, and whether the fit
// grows it.
std::pair<QSize, bool> FitDecodeSize(QSize full, const LoadParams& params, bool anySize) {
    const bool tear = TearsPage(full, params, anySize);
    if (tear && full.width() < 2) return {full, true};
    const int factor = tear ? 2 : 1;
    const QSize torn = tear ? QSize(full.width() / 2, full.height() * 2) : full;
    const QSize fitted = FittedSize(torn, factor, params.fit);
    const bool grows = fitted.width() >= torn.width() || fitted.height() >= torn.height();
    // Torn, a decode of w x h becomes w/2 (rounded down) x 2h.
    return {tear ? QSize(fitted.width() * 2, (fitted.height() + 1) / 2) : fitted, grows};
}

} // namespace

QSize MinimumDecodeSize(QSize full, const LoadParams& params) {
    const auto [size, grows] = FitDecodeSize(full, params, false);
    return grows ? full : size;
}

QSize DrawSize(QSize full, const LoadParams& params) {
    return FitDecodeSize(full, params, true).first;
}

QSize NominalSize(const ImageSlot& slot) {
    return slot.TearFactor == 2 ? QSize(slot.DecodedWidth / 2, slot.DecodedHeight * 2)
                                : QSize(slot.DecodedWidth, slot.DecodedHeight);
}

bool SourceServes(const ImageSlot& slot, const FitParams& fit) {
    if (!slot.source.IsValid()) return false; // let go: decoded again
    const QSize nominal = NominalSize(slot);
    // A stand-in serves every fit that still makes the page tall.
    if (slot.banded) return HeldAsBands(FittedSize(nominal, slot.TearFactor, fit), fit);
    const QSize held = slot.source.Size();
    // Drawn for one fit, drawn again for another: sharp at every size.
    if (slot.scalable) return FittedSize(nominal, slot.TearFactor, fit) == held;
    // Nothing larger can be had than what the budget allowed.
    if (held == nominal || slot.reducedTo.isValid()) return true;
    const QSize fitted = FittedSize(nominal, slot.TearFactor, fit);
    return fitted != nominal && fitted.width() <= held.width() && fitted.height() <= held.height();
}

bool ShownServes(const ImageSlot& slot, const FitParams& fit) {
    if (slot.source.IsValid() || slot.scalable || slot.Stretched() || !slot.image.IsValid()) return false;
    const QSize fitted = FittedSize(NominalSize(slot), slot.TearFactor, fit);
    const QSize shown = slot.image.Size();
    // Shrunk by more than half, a page resampled from what it shows loses
    // its fine lines; decoded again at a smaller DCT scale it keeps them.
    return !fitted.isEmpty() && fitted.width() <= shown.width() && fitted.height() <= shown.height() &&
           2 * qint64(fitted.width()) >= shown.width();
}

void FitDecoded(ImageSlot& slot, const FitParams& fit, BufferPool* pool) {
    const QSize nominal = NominalSize(slot);
    if (slot.banded) {
        slot.previewSize = FittedSize(nominal, slot.TearFactor, fit); // bands come at that size
        return;
    }
    if (slot.image.Size() == nominal) {
        FitSlotImage(slot.image, slot.TearFactor, fit, pool);
        return;
    }
    const QSize fitted = FittedSize(nominal, slot.TearFactor, fit);
    if (fitted != slot.image.Size())
        ResizeSlotImage(slot.image, fitted.width(), fitted.height(), fit.resizeMethod, pool);
}

void DropSource(ImageSlot& slot, BufferPool& pool) {
    // constBits, as bits would detach a shared buffer and make the addresses differ.
    if (slot.source.Pixels().constBits() == slot.image.Pixels().constBits()) return; // shared
    QImage source = std::move(slot.source.Pixels());
    slot.source.Destroy();
    pool.Give(std::move(source));
}

void DropLargerSource(ImageSlot& slot, BufferPool& pool) {
    const QSize source = slot.source.Size(), shown = slot.image.Size();
    if (qint64(source.width()) * source.height() > qint64(shown.width()) * shown.height())
        DropSource(slot, pool);
}

void GiveBackPixels(ImageSlot& slot, BufferPool& pool) {
    // Both buffers back to the pool once neither shares the other's pixels.
    QImage source = std::move(slot.source.Pixels());
    slot.source.Destroy();
    QImage image = std::move(slot.image.Pixels());
    slot.image.Destroy();
    pool.Give(std::move(image));
    pool.Give(std::move(source));
}

void EmptySlot(ImageSlot& slot, BufferPool& pool) {
    GiveBackPixels(slot, pool);
    slot.DecodedWidth = slot.DecodedHeight = 0;
    slot.TearFactor = 1;
    slot.reducedTo = QSize();
    slot.scalable = false;
    slot.fitPending = false;
    slot.previewSize = QSize();
    slot.previewTone = false;
    slot.banded = false;
    slot.path.clear();
    slot.book.reset();
}

qint64 SlotBytes(const ImageSlot& slot) {
    // The memory behind the pixels: a fitted page over a decode's larger
    // block holds all of it.
    const QImage& image = slot.image.Pixels();
    const QImage& source = slot.source.Pixels();
    const bool shared = source.constBits() == image.constBits();
    return HeldBytesOf(image) + (shared || source.isNull() ? 0 : HeldBytesOf(source));
}
