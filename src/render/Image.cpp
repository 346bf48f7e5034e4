#include "render/Image.h"

#include "render/BufferPool.h"

#include <QImageReader>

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

bool Image::Load(const QString& path, BufferPool* pool) {
    QImageReader reader(path);
    PrepareReader(reader);
    if (pool) {
        // Decode into a kept buffer of the right size: a fresh large buffer
        // costs more in page faults than the decode itself.
        const QSize size = reader.size();
        if (size.isValid() && pixels_.size() != size) {
            pool->Give(std::move(pixels_));
            pixels_ = pool->Take(size);
        }
    }
    const bool reused = !pixels_.isNull();
    if (!reader.read(&pixels_) && reused) {
        // A failed read leaves a reused buffer as it was, so read again into
        // a fresh one: a file cut short still yields the part it holds.
        pixels_ = QImage();
        QImageReader again(path);
        PrepareReader(again).read(&pixels_);
    }
    if (pixels_.isNull()) return false;
    ToOpaqueRgb32(pixels_);
    return !pixels_.isNull();
}

void Image::Create(int width, int height) {
    if (pixels_.width() != width || pixels_.height() != height ||
        pixels_.format() != QImage::Format_RGB32)
        pixels_ = QImage(width, height, QImage::Format_RGB32);
    pixels_.fill(Qt::black);
}
