#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

// JPEG pages decoded by libjpeg-turbo straight into the viewer's RGB32
// buffers, at a reduced DCT scale when the fit shrinks the page anyway.

// Whether the bytes start like a JPEG file.
bool LooksLikeJpeg(const QByteArray& head);
// The size the file's frame header gives; invalid when it cannot be read.
QSize JpegSize(const QByteArray& data);
// The smallest size libjpeg can decode full to (1/8 to 7/8 of it, rounded
// up) that is at least minimum on both sides; full when none is.
QSize JpegScaledSize(QSize full, QSize minimum);
// The largest of full's DCT scales whole, 1/2, 1/4 and 1/8 for which fits
// is true; invalid when none is.
QSize JpegLargestScale(QSize full, const std::function<bool(QSize)>& fits);
// Decodes into target, a Format_RGB32 image of full or of one of its DCT
// scales. The rows a file cut short lacks are black. libjpeg's own memory
// (a progressive file keeps every coefficient) is held within the decode
// budget beside the target.
// False when libjpeg-turbo refuses the file (CMYK, 12-bit, corrupt).
bool DecodeJpeg(const QByteArray& data, QImage& target);
// The rows firstRow.. of the file decoded at whole (full or one of its DCT
// scales) into target, as wide as whole; the rows above are skipped
// without being decoded to pixels.
bool DecodeJpegRows(const QByteArray& data, QSize whole, int firstRow, QImage& target);
// The same for a window of the decode at whole whose top left is first:
// target's columns only are kept, a row at a time.
bool DecodeJpegWindow(const QByteArray& data, QSize whole, QPoint first, QImage& target);
// The interpolation flags a fitted decode scales by.
inline constexpr int kNearestResize = 0, kLinearResize = 1;
// The file decoded at whole (full or one of its DCT scales) and scaled to
// target's size, no larger, as a resize by interpolation (nearest or
// linear) would scale it; a few rows at a time, so that the decode is never
// held whole beside the target. False when the file is refused, the
// interpolation is another or the resampler cannot be loaded.
bool DecodeJpegFitted(const QByteArray& data, QSize whole, QImage& target, int interpolation);
