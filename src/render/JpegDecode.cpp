#include "render/JpegDecode.h"

#include <turbojpeg.h>

#include <QtEndian>

#include <memory>

namespace {

struct Handle {
    Handle() : tj(tjInitDecompress()) {}
    ~Handle() {
        if (tj) tjDestroy(tj);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    tjhandle tj;
};

// One decompressor per thread: the UI thread and the prefetch worker decode
// at the same time, and creating one costs more than a small page.
tjhandle ThreadHandle() {
    thread_local Handle handle;
    return handle.tj;
}

// Format_RGB32 is 0xffRRGGBB in native order.
constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRA : TJPF_ARGB;

} // namespace

bool LooksLikeJpeg(const QByteArray& head) {
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 &&
           uchar(head[2]) == 0xFF;
}

QSize JpegSize(const QByteArray& data) {
    tjhandle tj = ThreadHandle();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!tj || tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<unsigned long>(data.size()), &width, &height,
                                   &subsampling, &colorspace) != 0)
        return {};
    return {width, height};
}

QSize JpegScaledSize(QSize full, QSize minimum) {
    for (int denominator : {8, 4, 2}) {
        const tjscalingfactor factor{1, denominator};
        const QSize scaled(TJSCALED(full.width(), factor), TJSCALED(full.height(), factor));
        if (scaled.width() >= minimum.width() && scaled.height() >= minimum.height()) return scaled;
    }
    return full;
}

bool DecodeJpeg(const QByteArray& data, QImage& target) {
    tjhandle tj = ThreadHandle();
    if (!tj || target.isNull() || target.format() != QImage::Format_RGB32) return false;
    const int result =
        tjDecompress2(tj, reinterpret_cast<const unsigned char*>(data.constData()),
                      static_cast<unsigned long>(data.size()), target.bits(), target.width(),
                      int(target.bytesPerLine()), target.height(), kPixelFormat, 0);
    // A warning (a file cut short, extra bytes) leaves a whole, padded image.
    return result == 0 || tjGetErrorCode(tj) == TJERR_WARNING;
}
