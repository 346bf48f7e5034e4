#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

// How a stored picture is turned to stand upright, as EXIF numbers it:
// 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top
// to bottom, 5 mirrored along the main diagonal, 6 turned a quarter
// clockwise, 7 mirrored along the other diagonal, 8 turned a quarter
// anticlockwise. From 5 on, width and height trade places.

inline bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}
// The upright size of a picture stored at stored; also the stored size of
// an upright one, as every turn trades the sides back alike.
QSize UprightSize(QSize stored, int orientation);
// The picture turned upright, in Format_RGB32; itself for 1 or a number
// out of range.
QImage Upright(const QImage& stored, int orientation);
// The same into target, a Format_RGB32 image of the upright size (a buffer
// kept for reuse: a fresh one of a page's size costs more in page faults
// than the turn). False when the sizes or formats do not fit.
bool UprightInto(const QImage& stored, int orientation, QImage& target);
// The stored rectangle (the picture stored at stored) that holds the
// upright one: a band of upright rows is a band of stored rows for 1 to 4,
// of stored columns from 5.
QRect StoredRect(QSize stored, int orientation, QRect upright);

// The orientation an EXIF block gives (its TIFF structure, with or without
// the "Exif\0\0" that opens a JPEG's APP1), 1 when it gives none or cannot
// be read: every offset is checked against the block's end, and only the
// first directory is read.
int ExifOrientation(const QByteArray& exif);
// The orientation of a HEIF item's rotation (anticlockwise quarter turns)
// followed by its mirror (-1 none, 0 top to bottom, 1 left to right).
int TurnAndMirrorOrientation(int anticlockwiseQuarters, int mirror);
