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
// False, with the slot left empty, for a page inside a book (reading it may
// wait on the book), a file that cannot be opened, or a header that gives no
// size.
bool MakePreview(ImageSlot& slot, const QString& path, const LoadParams& params);
