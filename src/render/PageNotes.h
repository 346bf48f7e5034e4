#pragma once

#include <QByteArray>

// What a page file says about its pixels beyond them: how the picture is
// turned to stand upright and in which colours its values are given. Read
// from the file's header before the pixels; what cannot be read is left as
// if the file said nothing.

// PNG's own colour chunks, kept as the file gives them.
struct PngColour {
    double gamma = 0;            // gAMA: the file's gamma (0.45455 for 2.2); 0 without
    bool chromaticities = false; // cHRM read: white point, then red, green and blue
    double white[2] = {}, red[2] = {}, green[2] = {}, blue[2] = {};
    bool srgb = false; // an sRGB chunk: the values are sRGB whatever else is said
    bool operator==(const PngColour&) const = default;
};

struct PageNotes {
    int orientation = 1; // as EXIF numbers it (render/Orientation.h)
    QByteArray icc;      // an embedded ICC profile, whole
    PngColour png;
    // Whether anything is said about the colours at all.
    bool SaysColour() const {
        return !icc.isEmpty() || png.srgb || png.gamma > 0 || png.chromaticities;
    }
};

// The largest embedded profile used; a larger one is ignored.
inline constexpr qsizetype kMaxProfileBytes = qsizetype(4) << 20;

// A JPEG's notes: the EXIF orientation of its APP1 segment and the profile
// of its APP2 chunks, joined in their numbered order (a chunk missing,
// doubled or out of range: no profile). Only the markers before the first
// scan are walked, each length checked against the end.
PageNotes ReadJpegNotes(const QByteArray& data);
// A PNG's notes: eXIf, iCCP, gAMA, cHRM and sRGB before its image data.
PageNotes ReadPngNotes(const QByteArray& data);
