#include "render/Image.h"

#include "render/BufferPool.h"

#include "common/NativeNames.h"

#include <QFile>

#include <QImageReader>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

bool FitsBudget(double width, double height) {
    constexpr double kBudget = double(qint64(kDecodeLimitMiB) << 20);
    return width >= 1 && height >= 1 && width * height * 4 <= kBudget;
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

bool Image::Load(const QString& path, BufferPool* pool) {
#ifdef _WIN32
    QImageReader reader(path);
#else
    // Opened by its bytes: a name that is not UTF-8 opens as it was listed.
    QFile file;
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        Destroy();
        return false;
    }
    QImageReader reader(&file);
#endif
    PrepareReader(reader);
    // Decided from the header, before anything is allocated.
    const QSize size = reader.size();
    if (size.isValid() && !FitsBudget(size)) {
        Destroy();
        return false;
    }
    // libjpeg writes every row, padding a file cut short; other decoders
    // leave the rows they did not reach as the buffer held them.
    const bool writesEveryRow = reader.format() == "jpeg";
    if (size.isValid()) {
        QImage::Format format = reader.imageFormat();
        if (format == QImage::Format_Invalid) format = QImage::Format_RGB32;
        if (pool && format == QImage::Format_RGB32) {
            // A kept buffer of the right size: a fresh large buffer costs
            // more in page faults than the decode itself.
            if (pixels_.size() != size || pixels_.format() != format) {
                pool->Give(std::move(pixels_));
                pixels_ = pool->Take(size);
            }
        } else if (pixels_.size() != size || pixels_.format() != format) {
            pixels_ = QImage(size, format);
        }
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
    ToOpaqueRgb32(pixels_);
    return !pixels_.isNull();
}

void Image::Create(int width, int height) {
    if (pixels_.width() != width || pixels_.height() != height ||
        pixels_.format() != QImage::Format_RGB32)
        pixels_ = QImage(width, height, QImage::Format_RGB32);
    pixels_.fill(Qt::black);
}
