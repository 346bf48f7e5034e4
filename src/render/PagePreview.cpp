#include "render/PagePreview.h"

#include "render/Image.h"
#include "render/JpegDecode.h"
#include "render/Orientation.h"
#include "render/PageColour.h"
#include "render/PageNotes.h"
#include "render/PngDecode.h"
#include "render/Scaling.h"

#include "book/Book.h"
#include "book/FileStamp.h"
#include "common/NativeNames.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Read whole for a preview up to this size; a larger JPEG gets the tone.
constexpr qint64 kMaxPreviewFileBytes = qint64(16) << 20;
// JPEG headers (EXIF, colour profiles) come before the frame header.
constexpr qint64 kHeaderBytes = qint64(256) << 10;
// The 1/8 scale of a JPEG decoded for a preview, at most (16 MB).
constexpr qint64 kMaxPreviewSourcePixels = qint64(4) << 20;
// A preview brought to the page's size takes at most this (64 MB).
constexpr qint64 kMaxScaledPreviewPixels = qint64(16) << 20;
constexpr int kLinear = 1; // the resampler's bilinear flag

// Only a plain file is opened here: a page inside a book, a pipe or a
// device could keep the thread waiting.
bool PlainFile(const QString& path) {
#ifdef _WIN32
    return QFileInfo(path).isFile();
#else
    struct stat info {};
    return ::stat(NativePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

} // namespace

namespace {

// The page's full size from its header and, for a JPEG whose bytes are all
// at hand, its picture at 1/8 scale, both upright and the picture in sRGB
// as the full decode will show it. head is the file's start; whole its
// bytes when all of them were read.
void ReadHeader(const QByteArray& head, const QByteArray* whole, QIODevice* other, QSize& full,
                QImage& picture) {
    if (LooksLikeJpeg(head)) {
        const QByteArray& bytes = whole ? *whole : head;
        const PageNotes notes = ReadJpegNotes(bytes);
        const QSize stored = JpegSize(bytes);
        full = UprightSize(stored, notes.orientation);
        const QSize eighth = stored.isValid() ? JpegScaledSize(stored, QSize(1, 1)) : QSize();
        // A header may claim any size: past a few megapixels at 1/8 the
        // preview is the tone, decided before anything is allocated.
        if (whole && eighth.isValid() && qint64(eighth.width()) * eighth.height() <= kMaxPreviewSourcePixels) {
            picture = QImage(eighth, QImage::Format_RGB32);
            if (!DecodeJpeg(*whole, picture)) picture = QImage();
            picture = Upright(picture, notes.orientation);
            ToSrgb(picture, notes);
        }
    } else if (LooksLikePng(head)) {
        full = UprightSize(PngSize(head, nullptr), ReadPngNotes(head).orientation);
    } else {
        QBuffer buffer;
        if (!other) {
            buffer.setData(head);
            buffer.open(QIODevice::ReadOnly);
        }
        QImageReader reader(other ? other : &buffer);
        full = reader.size();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) full.transpose();
    }
}

// A page inside a book, only from what is at hand: the entry's bytes when
// reading them waits on no unpacking, a drawn page's size when no other
// page is being drawn.
class FromBookAtHand final : public PageSink {
public:
    FromBookAtHand(bool withPicture, QSize& full, QImage& picture)
        : withPicture_(withPicture), full_(full), picture_(picture) {}

    bool Bytes(QByteArray& bytes) override {
        ReadHeader(bytes.left(kHeaderBytes), withPicture_ ? &bytes : nullptr, nullptr, full_, picture_);
        return true;
    }
    bool Frame(QIODevice& file, int image) override {
        // Upright, as the full decode of that image will stand.
        QImageReader reader(&file);
        if (!reader.jumpToImage(image)) return true;
        full_ = reader.size();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90) full_.transpose();
        return true;
    }
    bool Drawn(QSize full, const Draw&) override {
        full_ = full;
        return true;
    }

private:
    bool withPicture_;
    QSize& full_;
    QImage& picture_;
};

} // namespace

void DressPreview(ImageSlot& slot, QImage picture) {
    if (!picture.isNull() && slot.TearFactor == 2) {
        QImage torn(picture.width() / 2, picture.height() * 2, QImage::Format_RGB32);
        if (torn.isNull() || torn.width() == 0) {
            picture = QImage();
        } else {
            TearInto(picture, torn);
            picture = std::move(torn);
        }
    }
    slot.previewTone = picture.isNull();
    if (picture.isNull()) picture = PreviewTone();
    slot.image.Pixels() = std::move(picture);
    // Brought to the page's size here, bilinear, when that stays small: the
    // painter's own smooth stretching hands large images to a thread pool.
    // A larger one is stretched by the painter, pixel by pixel.
    const QSize shown = slot.previewSize;
    if (!slot.previewTone && qint64(shown.width()) * shown.height() <= kMaxScaledPreviewPixels)
        ResizeSlotImage(slot.image, shown.width(), shown.height(), kLinear, nullptr);
}

QImage PreviewTone() {
    QImage tone(1, 1, QImage::Format_RGB32);
    tone.fill(QColor(48, 48, 48));
    return tone;
}

namespace {

enum class Read { Failed, Done, NotAtHand };

// The page's full size and, withPicture, its picture as ReadHeader gives
// it, from a plain file or a book's page at hand.
Read ReadPage(const Page& page, bool withPicture, QSize& full, QImage& picture) {
    if (PlainFile(page.path)) {
        QFile file;
        if (!OpenByBytes(page.path, file)) return Read::Failed;
        const QByteArray head = file.peek(kHeaderBytes);
        const QByteArray whole = withPicture && LooksLikeJpeg(head) && file.size() <= kMaxPreviewFileBytes
                                     ? file.readAll()
                                     : QByteArray();
        ReadHeader(head, whole.size() == file.size() && !whole.isEmpty() ? &whole : nullptr, &file, full,
                   picture);
        return Read::Done;
    }
    if (const std::shared_ptr<const Book> book = page.BookNow()) {
        FromBookAtHand header(withPicture, full, picture);
        return book->FetchAtHand(page.entry, kMaxPreviewFileBytes, header) && !full.isEmpty() ? Read::Done
                                                                                                : Read::NotAtHand;
    }
    return Read::Failed;
}

} // namespace

QImage PreviewPicture(const Page& page) {
    QSize full;
    QImage picture;
    ReadPage(page, true, full, picture);
    return picture;
}

bool MakePreview(ImageSlot& slot, const Page& page, const LoadParams& params, QSize guess, PreviewKind kind,
                 QImage made) {
    QSize full;
    QImage picture;
    const Read read = ReadPage(page, kind == PreviewKind::Picture && made.isNull(), full, picture);
    if (read == Read::Failed) return false;
    // Still being unpacked or drawn: the tone at the size asked.
    const bool guessed = read == Read::NotAtHand;
    if (guessed) full = guess;
    else if (picture.isNull()) picture = std::move(made);
    if (full.isEmpty()) return false;
    const bool tear = !guessed && TearsPage(full, params);
    if (tear && full.width() < 2) return false;
    const int factor = tear ? 2 : 1;
    const QSize nominal = tear ? QSize(full.width() / 2, full.height() * 2) : full;
    const QSize shown = guessed ? guess : FittedSize(nominal, factor, params.fit);
    if (shown.isEmpty()) return false;
    slot.previewSize = shown;
    slot.TearFactor = factor;
    DressPreview(slot, std::move(picture));
    slot.DecodedWidth = full.width();
    slot.DecodedHeight = full.height();
    slot.path = page.path;
    slot.book = page.book;
    return true;
}
