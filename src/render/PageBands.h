#pragma once

#include "render/LoadParams.h"

#include "book/Page.h"

#include <QImage>
#include <QSize>
#include <QString>

// A page the fit makes taller than a few windows (a strip of a whole chapter
// in one file) is never held whole: a coarse stand-in of it, an eighth of its
// size, gives the strip its height and shows where nothing sharper is yet;
// bands of its rows at the fit's size are decoded as they come near the
// window and let go when far behind.

// Whether a page shown at that size is held as bands: taller than three
// windows, or wider than the window and larger than 64 windows (a
// panorama at its own size); neither side past a million.
bool HeldAsBands(QSize shown, const FitParams& fit);
// The size such a page is decoded at whole for its stand-in.
QSize CoarseSize(QSize full);

// Rows of a page as shown: from top, rows many; the same for its columns.
struct BandRows {
    int top = 0, rows = 0;
    int Bottom() const { return top + rows; }
    bool Holds(const BandRows& other) const { return top <= other.top && other.Bottom() <= Bottom(); }
    bool Meets(const BandRows& other) const { return top < other.Bottom() && other.top < Bottom(); }
};
// The rows of the page the window shows when the page's top stands at
// pageTop in it, clipped to the page; extended by margin rows on each side.
// Of the columns likewise, from the page's left edge and the window's width.
BandRows RowsNearWindow(int pageTop, int pageHeight, int clientHeight, int margin);

// The shown rows and columns of the page (full: its upright size in the file;
// shown: its size in the strip), decoded from the part of the file they come
// from (a JPEG at the smallest DCT scale as wide as shown, the rows above
// skipped undecoded, the columns beside cropped; a PNG reduced by a whole
// factor as it is read, the columns beside let go row by row), turned
// upright and brought to sRGB as the whole page is, and scaled to the shown
// size. Null when the file does not decode or its format has no
// rows to read one by one.
QImage DecodeBand(const Page& page, QSize full, QSize shown, BandRows rows, BandRows columns,
                  int resizeMethod);
