#pragma once

#include <QPoint>
#include <QSize>

class QPainter;
class ImageSlots;

// Where the paint puts the three slot images; empty slots are not drawn and
// count as 0 high.
struct StripPlacement {
    bool drawPrevious = false, drawCurrent = false, drawNext = false;
    QPoint previous, current, next;
};

StripPlacement PlaceStrip(QSize client, const ImageSlots& slots, int scrollOffset, int panX,
                          int panY, bool singleImage);
// Whether the next image reaches into the window (the paint must wait for
// the worker before it draws it).
bool NextIsVisible(QSize client, const ImageSlots& slots, int scrollOffset, bool singleImage);
// Draws the images 1:1 and fills the rest of the client area black.
void PaintStrip(QPainter& painter, QSize client, const ImageSlots& slots,
                const StripPlacement& placement);
