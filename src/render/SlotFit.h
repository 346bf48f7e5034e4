#pragma once

#include "render/BufferPool.h"
#include "render/Image.h"
#include "render/LoadParams.h"

#include <QSize>
#include <QString>

#include <memory>

// One decoded image as it is drawn (torn and scaled), the decoded (and
// torn) source it was scaled from, and the size the codec reported before
// either.
struct ImageSlot {
    Image image;
    Image source; // shares its pixels with image while no fit scaled it
    int DecodedWidth = 0;
    int DecodedHeight = 0;
    int TearFactor = 1;
    // Decoded smaller than the fit asked, as the whole page is beyond the
    // decode budget: the size it was decoded at (before tearing); empty
    // otherwise.
    QSize reducedTo;
    // Scaled for an earlier fit: scaled anew once it comes into view.
    bool fitPending = false;
    // Drawn for the fit (a PDF's page): drawn again for another fit rather
    // than scaled.
    bool scalable = false;
    // The entry decoded: slots are matched to the list by it.
    QString path;
    // The book it is in, as listed; null for a page file.
    std::shared_ptr<const Book> book;
    // A preview of a page still being decoded (MakePreview): image is a small
    // stand-in drawn stretched to this size, the size the fit gives the page.
    QSize previewSize;
    bool previewTone = false; // a neutral tone, drawn with a frame
    // Held as bands (HeldAsBands): image is the page's coarse stand-in, drawn
    // stretched to previewSize where no band of it is held.
    bool banded = false;

    bool IsEmpty() const { return !image.IsValid(); }
    // A stand-in of a page still to be decoded whole.
    bool IsPreview() const { return previewSize.isValid() && !banded; }
    // Drawn stretched to its shown size: a preview or a banded page.
    bool Stretched() const { return previewSize.isValid(); }
    // The size the slot takes in the strip.
    QSize ShownSize() const { return Stretched() ? previewSize : image.Size(); }
    int Width() const { return ShownSize().width(); }
    int Height() const { return ShownSize().height(); }
};


// Tears a page pair into a strip half as wide and twice as high: the right
// half on top, the left half below; an odd last column is dropped. False,
// with the image whole, when it is one pixel wide or too large to tear.
bool TearImage(Image& image, BufferPool* pool);
// The same into a target of the torn size.
void TearInto(const QImage& source, QImage& target);

// Whether a page of that size is torn: always, or when tearing wider pages,
// one wider than the threshold and wider than it is tall. A page drawn at
// any size (a PDF's, full at 72 dpi) has no threshold: a landscape page
// is a double page.
bool TearsPage(QSize full, const LoadParams& params, bool anySize = false);

// The size a page of full size must be decoded at, at least, so that the
// fit only shrinks it further: a JPEG is decoded at a reduced DCT scale
// down to that. full when the fit does not shrink it.
QSize MinimumDecodeSize(QSize full, const LoadParams& params);
// The size a page drawn at any size is drawn at for the fit, before it is
// torn: the fit's own size, larger than full too.
QSize DrawSize(QSize full, const LoadParams& params);

// The size the slot's page has at full scale, torn as the slot is.
QSize NominalSize(const ImageSlot& slot);
// Whether the slot's held source is large enough for the fit: a page decoded
// at a reduced scale serves only fits that shrink it at least that much.
bool SourceServes(const ImageSlot& slot, const FitParams& fit);
// Whether the image a slot shows, its source let go, holds enough for the
// fit: a fit that shrinks it to half or more is scaled from it, never
// decoded again.
bool ShownServes(const ImageSlot& slot, const FitParams& fit);
// Scales a freshly decoded (and maybe torn) image by the fit. One decoded at
// a reduced scale goes straight to the size the whole page would get.
void FitDecoded(ImageSlot& slot, const FitParams& fit, BufferPool* pool);
// A page keeps only what is shown: a fit that shrinks it scales what is
// shown (ShownServes), one that asks for more detail decodes it again.
void DropSource(ImageSlot& slot, BufferPool& pool);
// The page being read lets its source go only when it is larger than what
// is shown (the fit shrank it): a source the fit enlarges costs less than
// the page shown and serves every fit without a decode.
void DropLargerSource(ImageSlot& slot, BufferPool& pool);
// Both buffers back to the pool; the slot keeps its other fields.
void GiveBackPixels(ImageSlot& slot, BufferPool& pool);
// Both buffers back to the pool, and the slot empty.
void EmptySlot(ImageSlot& slot, BufferPool& pool);
// The memory the slot's pixels hold, in bytes.
qint64 SlotBytes(const ImageSlot& slot);
