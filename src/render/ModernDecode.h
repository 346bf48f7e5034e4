#pragma once

#include "render/PageNotes.h"

#include <QByteArray>
#include <QImage>

#include <functional>

// WebP, AVIF and JPEG XL pages, decoded by their own libraries.
// The picture's size is read from the header first and handed to accept,
// with the bytes a pixel the decoder itself holds on the way (its planes and
// buffers, beside the RGB32 result); accept returns the buffer to decode
// into (RGB32, of that size) or a null image to refuse it: nothing is
// allocated for a picture that claims too much. An animation gives its
// first frame. notes receives how the picture stands (the decoded pixels
// are as stored: the caller turns them) and the profile of its colours.

enum class ModernFormat { None, Webp, Avif, Jxl };
// The format of data by its first bytes, whatever the file is called.
ModernFormat SniffModernFormat(const QByteArray& head);

using AcceptSize = std::function<QImage*(QSize size, double workingBytesPerPixel)>;
// True when the picture was decoded into the buffer accept gave.
bool DecodeWebp(const QByteArray& data, const AcceptSize& accept, PageNotes& notes);
bool DecodeAvif(const QByteArray& data, const AcceptSize& accept, PageNotes& notes);
bool DecodeJxl(const QByteArray& data, const AcceptSize& accept, PageNotes& notes);

// The decoders live in the more-formats module, loaded on the first call
// above: their libraries (with the AV1 decoders they pull in) take longer
// to load than a JPEG folder takes to show. Module and program are built
// together, so the table speaks C++.
using ModernDecodeFunction = bool (*)(const QByteArray&, const AcceptSize&, PageNotes&);
struct FolvaneFormatDecoders {
    ModernDecodeFunction webp;
    ModernDecodeFunction avif;
    ModernDecodeFunction jxl;
};
inline constexpr char kFormatsSymbol[] = "folvane_formats";
