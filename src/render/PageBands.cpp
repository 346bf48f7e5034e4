#include "render/PageBands.h"

#include "render/Image.h"
#include "render/JpegDecode.h"
#include "render/Orientation.h"
#include "render/PageColour.h"
#include "render/PageNotes.h"
#include "render/PngDecode.h"
#include "render/Scaling.h"

#include <algorithm>
#include <cmath>

namespace {

// Held whole up to this many windows: an A4 scan fitted to the width, or
// a strip of a few screens, reads as before.
constexpr int kWholeWindows = 3;
// A band is at most a few windows whatever the page's size, but a header
// claiming billions of rows keeps the budget's reduced decode: its height
// then stays within what the strip counts in.
constexpr int kMostBandedSide = 1 << 20;
// A page held whole may be as large as this many windows: one a little
// larger than a small window is scrolled over whole, as before.
constexpr qint64 kLargeWindows = 64;

} // namespace

bool HeldAsBands(QSize shown, const FitParams& fit) {
    if (fit.singleImage || fit.clientHeight <= 0 || shown.width() <= 0 || shown.width() > kMostBandedSide ||
        shown.height() > kMostBandedSide)
        return false;
    const qint64 window = qint64(fit.clientWidth) * fit.clientHeight;
    // Tall, or wider than the window and larger than many windows (a
    // panorama at its own size): only the part in view is held sharp.
    return qint64(shown.height()) > qint64(kWholeWindows) * fit.clientHeight ||
           (fit.clientWidth > 0 && shown.width() > fit.clientWidth &&
            qint64(shown.width()) * shown.height() > kLargeWindows * window);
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

QImage DecodeBand(const Page& page, QSize full, QSize shown, BandRows rows, BandRows columns,
                  int resizeMethod) {
    if (shown.isEmpty() || full.isEmpty() || rows.rows <= 0 || rows.top < 0 ||
        rows.Bottom() > shown.height() || columns.rows <= 0 || columns.top < 0 ||
        columns.Bottom() > shown.width())
        return {};
    const std::optional<QByteArray> data = ReadPageBytes(page);
    if (!data) return {};
    const bool jpeg = LooksLikeJpeg(data->left(3));
    // full and shown are the upright page's; the file is read as stored.
    PageNotes notes;
    QSize whole; // the size the file is decoded at, as stored, a window of it at a time
    int factor = 1;
    if (jpeg) {
        notes = ReadJpegNotes(*data);
        const QSize stored = JpegSize(*data);
        if (UprightSize(stored, notes.orientation) != full) return {};
        whole = JpegScaledSize(stored, UprightSize(shown, notes.orientation));
    } else if (LooksLikePng(data->left(8))) {
        notes = ReadPngNotes(*data);
        bool interlaced = true;
        const QSize stored = PngSize(data->left(29), &interlaced);
        if (UprightSize(stored, notes.orientation) != full || interlaced) return {};
        factor =
            std::max(1, std::min(full.width() / shown.width(), full.height() / shown.height()));
        whole = QSize(stored.width() / factor, stored.height() / factor);
    } else {
        return {};
    }
    const int turn = notes.orientation;
    const QSize upright = UprightSize(whole, turn);
    // The rows and columns of the upright decode the band comes from, with
    // two more on each side for the resampler.
    const double k = double(upright.height()) / shown.height();
    const double kx = double(upright.width()) / shown.width();
    const int first = std::max(0, int(std::floor(rows.top * k)) - 2);
    const int last = std::min(upright.height(), int(std::ceil(rows.Bottom() * k)) + 2);
    const int left = std::max(0, int(std::floor(columns.top * kx)) - 2);
    const int right = std::min(upright.width(), int(std::ceil(columns.Bottom() * kx)) + 2);
    if (last <= first || right <= left || !FitsBudget(QSize(right - left, last - first))) return {};
    // That window of the upright page is a window of the stored one (its
    // sides traded from 5 on): read as stored, then turned.
    const QRect window = StoredRect(whole, turn, QRect(left, first, right - left, last - first));
    if (window.isEmpty()) return {};
    Image strip;
    strip.Pixels() = QImage(window.size(), QImage::Format_RGB32);
    if (strip.Pixels().isNull()) return {};
    const bool decoded = jpeg ? DecodeJpegWindow(*data, whole, window.topLeft(), strip.Pixels())
                              : DecodePngWindow(*data, factor, window.topLeft(), strip.Pixels());
    if (!decoded) return {};
    strip.Pixels() = Upright(strip.Pixels(), turn);
    if (strip.Pixels().isNull()) return {};
    ToSrgb(strip.Pixels(), notes);
    // Scaled by the page's own ratio: the strip's first row stands at
    // first/k, its first column at left/kx.
    const int shownRows = std::max(1, int(std::lround((last - first) / k)));
    const int shownColumns = std::max(1, int(std::lround((right - left) / kx)));
    if (strip.Size() != QSize(shownColumns, shownRows))
        ResizeSlotImage(strip, shownColumns, shownRows, resizeMethod, nullptr);
    if (strip.Size() != QSize(shownColumns, shownRows)) return {};
    const int from = std::clamp(rows.top - int(std::lround(first / k)), 0,
                                std::max(0, strip.Height() - rows.rows));
    const int fromColumn = std::clamp(columns.top - int(std::lround(left / kx)), 0,
                                      std::max(0, strip.Width() - columns.rows));
    if (strip.Height() - from < rows.rows || strip.Width() - fromColumn < columns.rows) return {};
    if (strip.Size() == QSize(columns.rows, rows.rows)) return std::move(strip.Pixels());
    // The band's pixels where they lie in the strip, not a copy of them: the
    // band holds the strip's buffer until it is let go.
    auto* owner = new QImage(std::move(strip.Pixels()));
    return QImage(
        owner->bits() + qsizetype(from) * owner->bytesPerLine() + qsizetype(fromColumn) * 4, columns.rows,
        rows.rows, owner->bytesPerLine(), owner->format(),
        [](void* held) { delete static_cast<QImage*>(held); }, owner);
}
