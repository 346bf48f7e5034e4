#include "render/StripPainter.h"

#include "render/ImageSlots.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <limits>

namespace {

int Left(int clientWidth, int imageWidth) {
    return clientWidth / 2 - imageWidth / 2;
}

bool Drawn(QSize size) {
    return size.width() > 0 && size.height() > 0;
}

// A coordinate summed in 64 bits and held to the int range: offsets from a
// hand-edited file may stand at the limits.
int Sum(qint64 a, qint64 b = 0, qint64 c = 0) {
    return int(std::clamp<qint64>(a + b + c, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

bool BandOf(const ImageSlots::Band& band, const ImageSlot& slot) {
    return band.path == slot.path && band.page == slot.ShownSize();
}

// A page held as bands (or a preview with bands already): its bands 1:1,
// and its coarse stand-in stretched where no band of it lies.
void DrawBanded(QPainter& painter, QSize client, const ImageSlot& slot, QPoint at,
                const std::vector<ImageSlots::Band>& bands) {
    const QSize size = slot.ShownSize();
    QRegion uncovered = QRegion(QRect(at, size)) & QRect(QPoint(0, 0), client);
    for (const ImageSlots::Band& band : bands) {
        if (!BandOf(band, slot)) continue;
        const QPoint bandAt(Sum(at.x(), band.columns.top), Sum(at.y(), band.rows.top));
        painter.drawImage(bandAt, band.pixels);
        uncovered -= QRect(bandAt, band.pixels.size());
    }
    if (uncovered.isEmpty()) return;
    painter.save();
    painter.setClipRegion(uncovered);
    painter.drawImage(QRect(at, size), slot.image.Pixels());
    painter.restore();
}

} // namespace

StripSizes SizesOf(const ImageSlots& slots) {
    auto size = [](const ImageSlot& slot) { return slot.ShownSize(); };
    return {size(slots.Previous()), size(slots.Current()), size(slots.Next())};
}

bool NextIsVisible(int clientHeight, int currentHeight, int scrollOffset, bool singleImage) {
    return !singleImage && qint64(currentHeight) + scrollOffset < clientHeight;
}

StripPlacement PlaceStrip(QSize client, const StripSizes& sizes, int scrollOffset, int panX,
                          int panY, bool singleImage) {
    StripPlacement p;
    const int cw = client.width(), ch = client.height();
    const int currentHeight = sizes.current.height();
    if (singleImage) {
        p.drawCurrent = Drawn(sizes.current);
        p.current = {Left(cw, sizes.current.width()), ch / 2 - currentHeight / 2};
        return p;
    }
    p.drawPrevious = scrollOffset > 0 && Drawn(sizes.previous);
    p.previous = {Sum(Left(cw, sizes.previous.width()), panX),
                  Sum(panY, scrollOffset, -qint64(sizes.previous.height()))};
    p.drawCurrent = Drawn(sizes.current);
    p.current = {Sum(Left(cw, sizes.current.width()), panX), Sum(panY, scrollOffset)};
    p.drawNext = NextIsVisible(ch, currentHeight, scrollOffset, false) && Drawn(sizes.next);
    p.next = {Sum(Left(cw, sizes.next.width()), panX), Sum(panY, scrollOffset, currentHeight)};
    return p;
}

void PaintStrip(QPainter& painter, QSize client, const ImageSlots& slots,
                const StripPlacement& placement) {
    // Black where no image lies; filling under the images too would double
    // the cost of every scrolling paint.
    QRegion background(QRect(QPoint(0, 0), client));
    auto draw = [&](bool on, const ImageSlot& slot, QPoint at) {
        if (!on) return;
        const QSize size = slot.ShownSize();
        // Outside the window nothing is drawn (and no rectangle is made whose
        // far edge would pass the int range).
        if (qint64(at.x()) + size.width() <= 0 || at.x() >= client.width() ||
            qint64(at.y()) + size.height() <= 0 || at.y() >= client.height())
            return;
        const auto& bands = slots.Bands();
        const auto ofSlot = [&slot](const ImageSlots::Band& band) { return BandOf(band, slot); };
        if (slot.banded || std::any_of(bands.begin(), bands.end(), ofSlot)) {
            DrawBanded(painter, client, slot, at, bands);
        } else if (slot.IsPreview() && slot.image.Pixels().size() != size) {
            // Stretched to where the page will stand, pixel by pixel (smooth
            // stretching runs on a thread pool of the painter's); only the
            // part in the window is drawn.
            painter.drawImage(QRect(at, size), slot.image.Pixels());
            if (slot.previewTone) {
                painter.setPen(QColor(96, 96, 96));
                painter.drawRect(QRect(at, size).adjusted(0, 0, -1, -1));
            }
        } else {
            painter.drawImage(at, slot.image.Pixels());
        }
        background -= QRect(at, size);
    };
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    draw(placement.drawPrevious, slots.Previous(), placement.previous);
    draw(placement.drawCurrent, slots.Current(), placement.current);
    draw(placement.drawNext, slots.Next(), placement.next);
    for (const QRect& r : background) painter.fillRect(r, Qt::black);
}
