#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

// PNG pages read row by row and shrunk by a whole factor as they are read,
// so that a page far larger than the window never exists whole in memory.

// Whether the bytes start like a PNG file.
bool LooksLikePng(const QByteArray& head);
// The size the header (its first 29 bytes) gives and whether it is
// interlaced (an interlaced file cannot be read row by row); invalid when it
// cannot be read.
QSize PngSize(const QByteArray& data, bool* interlaced);
// Decodes into target, a Format_RGB32 image of full's size divided by a
// whole factor (rounded down, at least 1), each pixel the mean of its
// block, transparency on black. A file cut short or damaged keeps the rows
// read, the rest black; false when not one row could be read.
bool DecodePngReduced(const QByteArray& data, QImage& target);
// The same for the output rows firstRow.. only, target as wide as the
// reduced page (whole: target is the whole reduced page). The rows above
// are read and let go.
bool DecodePngRows(const QByteArray& data, int firstRow, QImage& target, bool whole = false);
// The same for a window of the page reduced by factor (0: the factor that
// makes it as wide as target) whose top left is first; the columns beside
// it are read and let go.
bool DecodePngWindow(const QByteArray& data, int factor, QPoint first, QImage& target, bool whole = false);
