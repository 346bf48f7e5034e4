#include "render/StripPainter.h"

#include "render/ImageSlots.h"

#include <QPainter>
#include <QRegion>

namespace {

int Left(int clientWidth, int imageWidth) {
    return clientWidth / 2 - imageWidth / 2;
}

} // namespace

bool NextIsVisible(QSize client, const ImageSlots& slots, int scrollOffset, bool singleImage) {
    return !singleImage && slots.current.Height() + scrollOffset < client.height();
}

StripPlacement PlaceStrip(QSize client, const ImageSlots& slots, int scrollOffset, int panX,
                          int panY, bool singleImage) {
    StripPlacement p;
    const int cw = client.width(), ch = client.height();
    const int currentHeight = slots.current.Height();
    if (singleImage) {
        p.drawCurrent = !slots.current.IsEmpty();
        p.current = {Left(cw, slots.current.Width()), ch / 2 - currentHeight / 2};
        return p;
    }
    p.drawPrevious = scrollOffset > 0 && !slots.previous.IsEmpty();
    p.previous = {Left(cw, slots.previous.Width()) + panX,
                  panY + scrollOffset - slots.previous.Height()};
    p.drawCurrent = !slots.current.IsEmpty();
    p.current = {Left(cw, slots.current.Width()) + panX, panY + scrollOffset};
    p.drawNext = NextIsVisible(client, slots, scrollOffset, false) && !slots.next.IsEmpty();
    p.next = {Left(cw, slots.next.Width()) + panX, panY + scrollOffset + currentHeight};
    return p;
}

void PaintStrip(QPainter& painter, QSize client, const ImageSlots& slots,
                const StripPlacement& placement) {
    // Black where no image lies; filling under the images too would double
    // the cost of every scrolling paint.
    QRegion background(QRect(QPoint(0, 0), client));
    auto draw = [&](bool on, const ImageSlot& slot, QPoint at) {
        if (!on) return;
        painter.drawImage(at, slot.image.Pixels());
        background -= QRect(at, slot.image.Pixels().size());
    };
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    draw(placement.drawPrevious, slots.previous, placement.previous);
    draw(placement.drawCurrent, slots.current, placement.current);
    draw(placement.drawNext, slots.next, placement.next);
    for (const QRect& r : background) painter.fillRect(r, Qt::black);
}
