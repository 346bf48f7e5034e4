#pragma once

#include "render/LoadParams.h"
#include "render/SlotFit.h"

#include <QString>

// A stand-in for a page file not yet decoded, so that a page reaching into
// the window is never waited for: the page's size read from its header, and
// its picture from a JPEG's 1/8 DCT scale, or a neutral tone with a frame for
// any other format. The thread that shows it reads headers only: the picture
// is decoded on the decode pool (PreviewPicture) and handed in as made.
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
// SizeOnly reads the size alone: no picture is decoded, and the preview
// shows made (the page's PreviewPicture, made elsewhere) or else the tone.
// Picture decodes the picture here when made is null.
enum class PreviewKind { Picture, SizeOnly };
bool MakePreview(ImageSlot& slot, const Page& page, const LoadParams& params, QSize guess = {},
                 PreviewKind kind = PreviewKind::Picture, QImage made = {});
// The picture a preview of the page shows (a JPEG's 1/8 scale, read only as
// far as MakePreview reads); null for a page that has none.
QImage PreviewPicture(const Page& page);
// Gives a preview its picture (a tone's, once its picture is made), torn and
// brought to the preview's size as MakePreview does; null: the tone.
void DressPreview(ImageSlot& slot, QImage picture);
// The neutral tone a preview without a picture stands in (drawn with its
// frame).
QImage PreviewTone();
