#pragma once

#include <QRgb>
#include <QSize>

// What the transparent parts of a page are drawn over, composed once as the
// page is decoded, never at a paint. White by default: most transparent
// pages are ink drawn on nothing, and black would hide the ink.
enum class Backdrop { Black = 0, White = 1, Checker = 2 };

// The stored number's backdrop; a number out of range gives the default.
Backdrop BackdropFromNumber(int number);

// The checkerboard's squares, in pixels of the image composed: a few dozen
// across the page, so that they stay squares once the page is fitted.
int CheckerCell(QSize image);
// The backdrop's colour at (x, y) of an image whose squares are cell wide.
inline QRgb BackdropAt(Backdrop backdrop, int x, int y, int cell) {
    switch (backdrop) {
    case Backdrop::Black: return qRgb(0, 0, 0);
    case Backdrop::White: return qRgb(255, 255, 255);
    case Backdrop::Checker: break;
    }
    return ((x / cell + y / cell) & 1) ? qRgb(204, 204, 204) : qRgb(255, 255, 255);
}
