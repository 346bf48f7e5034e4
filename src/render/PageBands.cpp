#include "render/PageBands.h"

#include "render/Image.h"
#include "render/JpegDecode.h"
#include "render/PngDecode.h"
#include "render/Scaling.h"

#include <algorithm>
#include <cmath>

namespace {

// Held whole up to this many windows: an A4 scan fitted to the width, or
// a strip of a few screens, reads as before.
constexpr int kWholeWindows = 3;

} // namespace

bool HeldAsBands(QSize shown, const FitParams& fit) {
    // A page whose shown size is past the decode budget keeps the budget's
    // reduced decode: its height then stays within what the strip counts in.
    return !fit.singleImage && fit.clientHeight > 0 && shown.width() > 0 && FitsBudget(shown) &&
           qint64(shown.height()) > qint64(kWholeWindows) * fit.clientHeight;
}

QSize CoarseSize(QSize full) {
    return {(full.width() + 7) / 8, (full.height() + 7) / 8};
}

BandRows RowsNearWindow(int pageTop, int pageHeight, int clientHeight, int margin) {
    const qint64 top = std::max<qint64>(0, -qint64(pageTop) - margin);
    const qint64 bottom = std::min<qint64>(pageHeight, qint64(clientHeight) - pageTop + margin);
    if (bottom <= top) return {};
    return {int(top), int(bottom - top)};
}

QImage DecodeBand(const Page& page, QSize full, QSize shown, BandRows rows, int resizeMethod) {
    if (shown.isEmpty() || full.isEmpty() || rows.rows <= 0 || rows.top < 0 ||
        rows.Bottom() > shown.height())
        return {};
    const std::optional<QByteArray> data = ReadPageBytes(page);
    if (!data) return {};
    const bool jpeg = LooksLikeJpeg(data->left(3));
    QSize whole; // the size the file is decoded at, a band of its rows at a time
    if (jpeg) {
        if (JpegSize(*data) != full) return {};
        whole = JpegScaledSize(full, shown);
    } else if (LooksLikePng(data->left(8))) {
        bool interlaced = true;
        if (PngSize(data->left(29), &interlaced) != full || interlaced) return {};
        const int factor =
            std::max(1, std::min(full.width() / shown.width(), full.height() / shown.height()));
        whole = QSize(full.width() / factor, full.height() / factor);
    } else {
        return {};
    }
    // The rows of the decode the band comes from, with two more on each side
    // for the resampler.
    const double k = double(whole.height()) / shown.height();
    const int first = std::max(0, int(std::floor(rows.top * k)) - 2);
    const int last = std::min(whole.height(), int(std::ceil(rows.Bottom() * k)) + 2);
    if (last <= first || !FitsBudget(QSize(whole.width(), last - first))) return {};
    Image strip;
    strip.Pixels() = QImage(whole.width(), last - first, QImage::Format_RGB32);
    if (strip.Pixels().isNull()) return {};
    const bool decoded = jpeg ? DecodeJpegRows(*data, whole, first, strip.Pixels())
                              : DecodePngRows(*data, first, strip.Pixels());
    if (!decoded) return {};
    // Scaled by the page's own ratio: the strip's first row stands at first/k.
    const int shownRows = std::max(1, int(std::lround((last - first) / k)));
    if (strip.Size() != QSize(shown.width(), shownRows))
        ResizeSlotImage(strip, shown.width(), shownRows, resizeMethod, nullptr);
    if (strip.Width() != shown.width()) return {};
    const int from = std::clamp(rows.top - int(std::lround(first / k)), 0,
                                std::max(0, strip.Height() - rows.rows));
    if (from == 0 && strip.Height() == rows.rows) return std::move(strip.Pixels());
    if (strip.Height() - from < rows.rows) return {};
    // The band's rows where they lie in the strip, not a copy of them: the
    // band holds the strip's buffer until it is let go.
    auto* owner = new QImage(std::move(strip.Pixels()));
    return QImage(
        owner->bits() + qsizetype(from) * owner->bytesPerLine(), owner->width(), rows.rows, owner->bytesPerLine(),
        owner->format(), [](void* held) { delete static_cast<QImage*>(held); }, owner);
}
