#pragma once

#include "render/LoadParams.h"
#include "render/SlotFit.h"

#include <QString>

// A stand-in for a page file not yet decoded, made in a few milliseconds on
// the thread that shows it, so that a page reaching into the window is never
// waited for: the page's size read from its header, and its picture from a
// JPEG's 1/8 DCT scale, or a neutral tone with a frame for any other format.
// The slot then holds the small picture and the size the fit gives the page
// (previewSize), where the full decode will stand.
//
// A page inside a book is read only as far as that waits on nothing (a zip
// entry read in place, a page unpacked already, a PDF page's size while no
// other is drawn); otherwise, with a valid guess (the size shown for the
// page beside it), it is the tone at that size, and the full decode brings
// its own.
//
// False, with the slot left empty, for a file that cannot be opened, a
// header that gives no size, or a page of a book with neither its header at
// hand nor a guess.
//
// SizeOnly reads the size alone and makes the tone, for a page held out of
// view: no picture is decoded.
enum class PreviewKind { Picture, SizeOnly };
bool MakePreview(ImageSlot& slot, const Page& page, const LoadParams& params, QSize guess = {},
                 PreviewKind kind = PreviewKind::Picture);
// The neutral tone a preview without a picture stands in (drawn with its
// frame).
QImage PreviewTone();
