#include "render/Image.h"

#include "render/BufferPool.h"
#include "render/DecodeCancel.h"
#include "render/JpegDecode.h"
#include "render/ModernDecode.h"
#include "render/Orientation.h"
#include "render/PageColour.h"
#include "render/PixelLedger.h"
#include "render/PngDecode.h"

#include "book/Book.h"
#include "book/FileStamp.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>

#include <QImageReader>

#include <cmath>

QSize WithinBudget(QSize size) {
    if (size.isEmpty() || FitsBudget(size)) return size;
    const double most = double(kDecodeLimitMiB) * (1 << 20) / 4;
    double k = std::sqrt(most / (double(size.width()) * size.height()));
    // Shrunk a little more until rounding lands inside.
    for (;; k *= 0.999) {
        const QSize within(std::max(1, int(size.width() * k)), std::max(1, int(size.height() * k)));
        if (FitsBudget(within)) return within;
    }
}

bool FitsBudget(double width, double height) {
    return FitsBudget(QSizeF(width, height), 4);
}

bool FitsBudget(QSizeF size, double bytesPerPixel) {
    constexpr double kBudget = double(qint64(kDecodeLimitMiB) << 20);
    return size.width() >= 1 && size.height() >= 1 &&
           size.width() * size.height() * bytesPerPixel <= kBudget;
}

bool FitsBudget(QSize size) {
    return FitsBudget(double(size.width()), double(size.height()));
}

void InstallDecodeLimit() {
    QImageReader::setAllocationLimit(kDecodeLimitMiB);
}

void ToOpaqueRgb32(QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_RGB32) return;
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB32);
        return;
    }
    // Premultiplied colours are the colours over black; then the alpha byte
    // is set opaque as Format_RGB32 requires.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    image.reinterpretAsFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] |= 0xFF000000u;
    }
}

namespace {

QImageReader& PrepareReader(QImageReader& reader) {
    static const bool limitInstalled = (InstallDecodeLimit(), true);
    Q_UNUSED(limitInstalled);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    return reader;
}

} // namespace

namespace {

// The largest encoded page read whole into memory, for any decoder and from
// any book; a larger file is left to the streaming reader, which refuses
// what claims too much.
constexpr qint64 kMaxEncodedBytes = qint64(256) << 20;

} // namespace

std::optional<QByteArray> ReadPageBytes(const Page& page) {
    if (const std::shared_ptr<const Book> book = page.BookNow())
        return book->Read(page.entry, kMaxEncodedBytes);
    QFile file;
    if (!OpenByBytes(page.path, file) || file.size() > kMaxEncodedBytes) return std::nullopt;
    return file.readAll();
}

class Image::FromBook final : public PageSink {
public:
    FromBook(Image& image, BufferPool* pool, const MinimumSize& minimum, QSize* fullSize,
             const MinimumSize& draw, const FitOnDecode& fitted)
        : image_(image), pool_(pool), minimum_(minimum), fullSize_(fullSize), draw_(draw), fitted_(fitted) {}

    bool Bytes(QByteArray& bytes) override {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return image_.LoadFrom(buffer, pool_, minimum_, fullSize_, fitted_);
    }
    bool Frame(QIODevice& file, int image) override {
        return image_.LoadWithReader(file, pool_, fullSize_, image, nullptr);
    }
    bool Drawn(QSize full, const Draw& render) override {
        return image_.LoadDrawn(full, render, pool_, draw_ ? draw_ : minimum_, fullSize_);
    }

private:
    Image& image_;
    BufferPool* pool_;
    const MinimumSize& minimum_;
    QSize* fullSize_;
    const MinimumSize& draw_;
    const FitOnDecode& fitted_;
};

bool Image::Load(const Page& page, BufferPool* pool, const MinimumSize& minimum,
                 QSize* fullSize, const MinimumSize& draw, const FitOnDecode& fitted) {
    scalable_ = false;
    if (const std::shared_ptr<const Book> book = page.BookNow()) {
        FromBook into(*this, pool, minimum, fullSize, draw, fitted);
        if (book->Fetch(page.entry, kMaxEncodedBytes, into)) return true;
        Destroy();
        return false;
    }
    QFile file;
    if (!OpenByBytes(page.path, file)) {
        Destroy();
        return false;
    }
    return LoadFrom(file, pool, minimum, fullSize, fitted);
}

bool Image::LoadDrawn(QSize full, const std::function<QImage(QSize)>& render, BufferPool* pool,
                      const MinimumSize& draw, QSize* fullSize) {
    if (DecodeCancelled()) return false;
    if (fullSize) *fullSize = full;
    QSize size = draw ? draw(full) : full;
    if (size.isEmpty()) size = full;
    // A poster of a page is drawn smaller, within the budget, and within
    // what the pages held leave of it.
    size = WithinRoom(WithinBudget(size), PixelRoom());
    PixelClaim claim;
    ClaimPixels(claim, qint64(size.width()) * size.height() * 4);
    QImage drawn = render(size);
    if (drawn.isNull()) return false;
    if (pool) pool->Give(std::move(pixels_));
    pixels_ = std::move(drawn);
    scalable_ = true;
    return true;
}

bool Image::LoadFrom(QIODevice& device, BufferPool* pool, const MinimumSize& minimum,
                     QSize* fullSize, const FitOnDecode& fitted) {
    std::optional<PageNotes> notes;
    if (LooksLikeJpeg(device.peek(3)) && device.size() <= kMaxEncodedBytes) {
        const QByteArray data = device.readAll();
        notes = ReadJpegNotes(data);
        switch (LoadJpeg(data, *notes, pool, minimum, fullSize, fitted)) {
        case DecodeOutcome::Decoded: return true;
        case DecodeOutcome::Refused: Destroy(); return false;
        case DecodeOutcome::NotHandled: device.seek(0); break;
        }
    }
    // A stopped decode is not tried again by another reader.
    if (DecodeCancelled()) {
        Destroy();
        return false;
    }
    // WebP, AVIF and JPEG XL by their own decoders, known by their content.
    if (const ModernFormat modern = SniffModernFormat(device.peek(64));
        modern != ModernFormat::None && device.size() <= kMaxEncodedBytes) {
        const QByteArray data = device.readAll();
        QSize full;
        const AcceptSize accept = [&](QSize size, double workingBytesPerPixel) -> QImage* {
            // Decided from the header, before anything is allocated: the
            // result and what the decoder holds on the way.
            if (!size.isValid() || !FitsBudget(size, 4 + workingBytesPerPixel)) return nullptr;
            TakeBuffer(size, QImage::Format_RGB32, pool);
            full = size;
            return &pixels_;
        };
        using Decode = bool (*)(const QByteArray&, const AcceptSize&, PageNotes&);
        static constexpr Decode kDecoders[] = {nullptr, DecodeWebp, DecodeAvif, DecodeJxl};
        PageNotes said;
        if (!kDecoders[int(modern)](data, accept, said)) {
            Destroy();
            return false;
        }
        if (!Finish(said, pool)) return false;
        if (fullSize) *fullSize = UprightSize(full, said.orientation);
        return true;
    }
    if (LooksLikePng(device.peek(8)) && device.size() <= kMaxEncodedBytes) {
        const QByteArray data = device.readAll();
        notes = ReadPngNotes(data);
        switch (LoadPngReduced(data, *notes, pool, minimum, fullSize)) {
        case DecodeOutcome::Decoded: return true;
        case DecodeOutcome::Refused: Destroy(); return false;
        case DecodeOutcome::NotHandled: device.seek(0); break;
        }
    }
    return LoadWithReader(device, pool, fullSize, 0, notes ? &*notes : nullptr);
}

Image::DecodeOutcome Image::LoadPngReduced(const QByteArray& data, const PageNotes& notes,
                                           BufferPool* pool, const MinimumSize& minimum,
                                           QSize* fullSize) {
    bool interlaced = false;
    const QSize full = PngSize(data.left(29), &interlaced);
    if (!full.isValid() || interlaced) return DecodeOutcome::NotHandled;
    // The whole factor the fit allows, and the one the budget needs; the fit
    // asks for the upright page.
    const int turn = notes.orientation;
    const QSize asked = minimum ? UprightSize(minimum(UprightSize(full, turn)), turn) : full;
    int factor = qMax(
        1, qMin(full.width() / qMax(1, asked.width()), full.height() / qMax(1, asked.height())));
    while (!FitsBudget(QSize(full.width() / factor, full.height() / factor))) {
        if (full.width() / ++factor == 0 || full.height() / factor == 0)
            return DecodeOutcome::Refused;
    }
    // A page the fit shows whole is read by Qt's reader, as every format.
    if (factor == 1) return DecodeOutcome::NotHandled;
    TakeBuffer(QSize(full.width() / factor, full.height() / factor), QImage::Format_RGB32, pool);
    if (pixels_.isNull() || !DecodePngReduced(data, pixels_) || !Finish(notes, pool))
        return DecodeOutcome::Refused;
    if (fullSize) *fullSize = UprightSize(full, turn);
    return DecodeOutcome::Decoded;
}

bool Image::Finish(const PageNotes& notes, BufferPool* pool) {
    if (pixels_.isNull()) return false;
    if (notes.orientation > 1 && notes.orientation <= 8) {
        // Turned into a buffer of the pool's, the stored one given back.
        const QSize size = UprightSize(pixels_.size(), notes.orientation);
        QImage upright = pool ? pool->Take(size) : QImage(size, QImage::Format_RGB32);
        if (!UprightInto(pixels_, notes.orientation, upright)) {
            Destroy();
            return false;
        }
        if (pool) pool->Give(std::move(pixels_));
        pixels_ = std::move(upright);
    }
    ToSrgb(pixels_, notes);
    return true;
}

void Image::TakeBuffer(QSize size, QImage::Format format, BufferPool* pool) {
    if (pixels_.size() == size && pixels_.format() == format) return;
    if (pool && format == QImage::Format_RGB32) {
        // A kept buffer of the right size: a fresh large buffer costs more in
        // page faults than the decode itself.
        pool->Give(std::move(pixels_));
        pixels_ = pool->Take(size);
    } else {
        pixels_ = QImage(size, format);
    }
}

Image::DecodeOutcome Image::LoadJpeg(const QByteArray& data, const PageNotes& notes,
                                     BufferPool* pool, const MinimumSize& minimum,
                                     QSize* fullSize, const FitOnDecode& fitted) {
    const QSize full = JpegSize(data);
    if (!full.isValid()) return DecodeOutcome::NotHandled;
    // Decided from the header, before anything is allocated: a page beyond
    // the budget is decoded at the largest DCT scale within it. The fit
    // asks for the upright page; the scale is the stored one's.
    const int turn = notes.orientation;
    QSize size =
        minimum ? JpegScaledSize(full, UprightSize(minimum(UprightSize(full, turn)), turn)) : full;
    if (!FitsBudget(size)) size = JpegLargestScale(full, [](QSize s) { return FitsBudget(s); });
    if (!size.isValid()) return DecodeOutcome::Refused;
    // The fit's size is the upright page's; the picture is scaled as stored
    // and turned after, at the shown size.
    if (const auto [uprightShown, fittedBy] = fitted ? fitted(UprightSize(full, turn)) : DecodeFit();
        uprightShown.isValid() && !uprightShown.isEmpty()) {
        const QSize shown = UprightSize(uprightShown, turn);
        if (shown != size && shown.width() <= size.width() && shown.height() <= size.height()) {
            TakeBuffer(shown, QImage::Format_RGB32, pool);
            if (!pixels_.isNull() && DecodeJpegFitted(data, size, pixels_, fittedBy)) {
                if (!Finish(notes, pool)) return DecodeOutcome::Refused;
                if (fullSize) *fullSize = UprightSize(full, turn);
                return DecodeOutcome::Decoded;
            }
        }
    }
    TakeBuffer(size, QImage::Format_RGB32, pool);
    if (pixels_.isNull() || !DecodeJpeg(data, pixels_)) return DecodeOutcome::NotHandled;
    if (!Finish(notes, pool)) return DecodeOutcome::Refused;
    if (fullSize) *fullSize = UprightSize(full, turn);
    return DecodeOutcome::Decoded;
}

namespace {

// Qt's transformations in the order of their values, as EXIF numbers them.
constexpr int kOrientationOfTransformation[8] = {1, 2, 4, 3, 6, 7, 5, 8};

} // namespace

bool Image::LoadWithReader(QIODevice& device, BufferPool* pool, QSize* fullSize, int image,
                           const PageNotes* known) {
    QImageReader reader(&device);
    PrepareReader(reader);
    if (image > 0 && !reader.jumpToImage(image)) {
        Destroy();
        return false;
    }
    // Decided from the header, before anything is allocated.
    const QSize size = reader.size();
    if (size.isValid() && !FitsBudget(size)) {
        Destroy();
        return false;
    }
    PageNotes notes = known ? *known : PageNotes();
    if (!known) notes.orientation = kOrientationOfTransformation[int(reader.transformation()) & 7];
    // libjpeg writes every row, padding a file cut short; other decoders
    // leave the rows they did not reach as the buffer held them.
    const bool writesEveryRow = reader.format() == "jpeg";
    if (size.isValid()) {
        QImage::Format format = reader.imageFormat();
        if (format == QImage::Format_Invalid) format = QImage::Format_RGB32;
        TakeBuffer(size, format, pool);
        if (!writesEveryRow && !pixels_.isNull()) pixels_.fill(0);
    } else {
        pixels_ = QImage(); // the reader allocates, within its limit
    }
    if (!reader.read(&pixels_)) {
        // A cut file keeps what was decoded into the black buffer; a failed
        // JPEG or a file without a usable header holds nothing.
        if (writesEveryRow || !size.isValid() || reader.error() != QImageReader::InvalidDataError)
            pixels_ = QImage();
    }
    if (pixels_.isNull() || !FitsBudget(pixels_.size())) {
        Destroy();
        return false;
    }
    // The profile Qt's reader found (a TIFF's), where the header was not
    // read here.
    if (!known && pixels_.colorSpace().isValid()) notes.icc = pixels_.colorSpace().iccProfile();
    // What the reader tagged is converted here, or left as sRGB: no tag stays.
    // (an unusable profile leaves an invalid tag, which counts as one).
    pixels_.setColorSpace(QColorSpace());
    ToOpaqueRgb32(pixels_);
    if (!Finish(notes, pool)) return false;
    if (fullSize) *fullSize = pixels_.size();
    return !pixels_.isNull();
}

void Image::Create(int width, int height) {
    if (pixels_.width() != width || pixels_.height() != height ||
        pixels_.format() != QImage::Format_RGB32)
        pixels_ = QImage(width, height, QImage::Format_RGB32);
    pixels_.fill(Qt::black);
}
