#pragma once

#include "book/Page.h"
#include "render/PageNotes.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class BufferPool;

// A decoded picture as the viewer draws it: QImage::Format_RGB32, row 0 at
// the top, transparent parts composited on black.
class Image {
public:
    // Decodes a page file, the format taken from its content (first frame
    // of an animation, first image of an icon). Reuses this image's buffer
    // when the size matches. False, with the image empty, when nothing
    // decoded; a file cut short yields what was decoded of it. A page of an
    // archive book ("/books/v01.cbz/ch1/p2.jpg") decodes that entry, read
    // into memory within a size cap.
    // With a pool, the buffer comes from it and the old one goes back to it.
    // With minimum, a JPEG may be decoded at a reduced scale no smaller than
    // minimum(the file's size), a PNG shrunk by a whole factor likewise; a
    // page beyond the decode budget is reduced to fit it. fullSize receives
    // the file's size either way.
    // The picture comes out upright, as its file's orientation says (sizes
    // given and asked are the upright page's), and in sRGB, converted from
    // the colour profile or PNG chunks it carries.
    // A page of a PDF is drawn at draw(its size at 72 dpi), or without
    // draw at minimum's size, within the decode budget; fullSize receives
    // its 72-dpi size, and Scalable() says it was drawn.
    using MinimumSize = std::function<QSize(QSize full)>;
    // A JPEG for which fitted(its upright size) gives a size smaller than its
    // decode is scaled to it by that interpolation as it is decoded, a few
    // rows at a time: the decode is never held whole (an invalid size:
    // decoded as above).
    struct DecodeFit {
        QSize size;
        int interpolation = 0;
    };
    using FitOnDecode = std::function<DecodeFit(QSize full)>;
    bool Load(const Page& page, BufferPool* pool = nullptr, const MinimumSize& minimum = {},
              QSize* fullSize = nullptr, const MinimumSize& draw = {}, const FitOnDecode& fitted = {});
    bool Scalable() const { return scalable_; }
    bool IsValid() const { return !pixels_.isNull(); }
    int Width() const { return pixels_.width(); }
    int Height() const { return pixels_.height(); }
    QSize Size() const { return pixels_.size(); }
    // A blank image of that size that draws black.
    void Create(int width, int height);
    void Destroy() { pixels_ = QImage(); }

    QImage& Pixels() { return pixels_; }
    const QImage& Pixels() const { return pixels_; }

private:
    enum class DecodeOutcome { Decoded, Refused, NotHandled };
    // What a page of a book hands over, decoded or drawn into this image.
    class FromBook;
    // A page of full size drawn by render at draw(full), within the budget.
    bool LoadDrawn(QSize full, const std::function<QImage(QSize)>& render, BufferPool* pool,
                   const MinimumSize& draw, QSize* fullSize);
    DecodeOutcome LoadJpeg(const QByteArray& data, const PageNotes& notes, BufferPool* pool,
                           const MinimumSize& minimum, QSize* fullSize, const FitOnDecode& fitted);
    // Qt's reader; image: which of the file's images (a page of a TIFF
    // book), 0 the first; known: what the file's own header said, read
    // already (without, what the reader tells of that image's orientation
    // and profile).
    bool LoadWithReader(QIODevice& device, BufferPool* pool, QSize* fullSize, int image,
                        const PageNotes* known);
    // A PNG the fit or the budget shrinks by a whole factor, read row by row.
    DecodeOutcome LoadPngReduced(const QByteArray& data, const PageNotes& notes, BufferPool* pool,
                                 const MinimumSize& minimum, QSize* fullSize);
    // The decoded picture turned upright and brought to sRGB; false, the
    // image empty, when the turned picture's buffer cannot be had.
    bool Finish(const PageNotes& notes, BufferPool* pool);
    // The decode of an open file or entry, JPEG by libjpeg when it can.
    bool LoadFrom(QIODevice& device, BufferPool* pool, const MinimumSize& minimum,
                  QSize* fullSize, const FitOnDecode& fitted = {});
    // A buffer of that size for a decode, from the pool when there is one.
    void TakeBuffer(QSize size, QImage::Format format, BufferPool* pool);

    QImage pixels_;
    bool scalable_ = false;
};

// The encoded bytes of a page file or of an entry of an archive book,
// within the size any decoder reads whole; none for a page that is drawn.
std::optional<QByteArray> ReadPageBytes(const Page& page);

// Largest image held, decoded, torn or resized, in MiB: a header asking for
// more makes the file undecodable, a fit target beyond it is not resampled.
inline constexpr int kDecodeLimitMiB = 1024;
// Whether an image of that size, 4 bytes a pixel, stays within the limit.
bool FitsBudget(QSize size);
bool FitsBudget(double width, double height);
// Whether that many bytes a pixel stay within the limit.
bool FitsBudget(QSizeF size, double bytesPerPixel);
// The largest size of the same shape within the limit: size itself when it
// fits.
QSize WithinBudget(QSize size);
void InstallDecodeLimit();

// Makes any decoded image Format_RGB32, compositing alpha on black.
void ToOpaqueRgb32(QImage& image);
