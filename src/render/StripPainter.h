#pragma once

#include <QPoint>
#include <QSize>

class QPainter;
class ImageSlots;

// The sizes of the three slot images as drawn; an empty slot is 0 by 0.
struct StripSizes {
    QSize previous, current, next;
};
StripSizes SizesOf(const ImageSlots& slots);

// Where the paint puts the three slot images; empty slots are not drawn and
// count as 0 high.
struct StripPlacement {
    bool drawPrevious = false, drawCurrent = false, drawNext = false;
    QPoint previous, current, next;
};

StripPlacement PlaceStrip(QSize client, const StripSizes& sizes, int scrollOffset, int panX,
                          int panY, bool singleImage);
// Whether the next image reaches into the window.
bool NextIsVisible(int clientHeight, int currentHeight, int scrollOffset, bool singleImage);
// Draws the images 1:1 and fills the rest of the client area black.
void PaintStrip(QPainter& painter, QSize client, const ImageSlots& slots,
                const StripPlacement& placement);
