#include "render/Scaling.h"

#include "render/BufferPool.h"
#include "render/Image.h"
#include "render/ResizeModule.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// 32-bit signed arithmetic that wraps instead of overflowing.
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return std::int32_t(std::uint32_t(a) * std::uint32_t(b));
}
std::int32_t Div32(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) return a;
    return a / b;
}

// A target size as the resampler gets it: truncated toward zero; 0 when unusable.
int TargetPixels(double v) {
    if (!(v >= 1) || v > double(std::numeric_limits<int>::max())) return 0;
    return int(v);
}

} // namespace

FitTarget UserWidthTarget(int w, int h, int clientWidth, int scale) {
    const int width = Div32(Mul32(scale, clientWidth), 100);
    const double height = double(unsigned(h)) / double(unsigned(w)) * clientWidth * scale / 100;
    return {double(width), height};
}

FitTarget ScreenHeightTarget(int w, int h, int clientHeight, int tearFactor, int scale) {
    const int height = Div32(Mul32(Mul32(tearFactor, scale), clientHeight), 100);
    const double width =
        double(unsigned(w)) / double(unsigned(h)) * clientHeight * tearFactor * scale / 100;
    return {width, double(height)};
}

bool LargerThanBox(int w, int h, int clientWidth, int clientHeight, int tearFactor) {
    return unsigned(w) > unsigned(clientWidth) ||
           unsigned(h) > unsigned(Mul32(tearFactor, clientHeight));
}

FitTarget ScreenBoxTarget(int w, int h, int clientWidth, int clientHeight, int tearFactor) {
    const double W = double(unsigned(w)), H = double(unsigned(h));
    const int boxHeight = Mul32(tearFactor, clientHeight);
    if (W / clientWidth < H / boxHeight) {
        return {std::trunc(W / H * clientHeight * tearFactor), double(boxHeight)};
    }
    return {double(clientWidth), std::trunc(H / W * clientWidth)};
}

void ResizeSlotImage(Image& image, double width, double height, int resizeType, BufferPool* pool) {
    const int w = TargetPixels(width), h = TargetPixels(height);
    // A target beyond the budget is refused before anything is allocated.
    if (!image.IsValid() || w == 0 || h == 0 || !FitsBudget(QSize(w, h))) return;
    QImage target = pool ? pool->Take(QSize(w, h)) : QImage(w, h, QImage::Format_RGB32);
    if (target.isNull()) return; // too large to allocate
    const FolvaneResizeFunction resize = LoadResizeModule();
    const QImage& from = image.Pixels();
    // The alpha byte is resampled from opaque pixels, so stays opaque.
    if (!resize || !resize(from.constBits(), from.width(), from.height(),
                           std::size_t(from.bytesPerLine()), target.bits(), w, h,
                           std::size_t(target.bytesPerLine()), resizeType)) {
        if (pool) pool->Give(std::move(target));
        return;
    }
    QImage source = std::move(image.Pixels());
    image.Pixels() = std::move(target);
    if (pool) pool->Give(std::move(source));
}

namespace {

// The fit steps on an image of size w x h: user width, screen height, screen
// box. Each step's target goes to resample, which gives the size the image
// then has (unchanged when it refused the target).
template <class Resample>
QSize FitSteps(QSize size, int tearFactor, const FitParams& p, Resample resample) {
    if (p.fitWidth) {
        const FitTarget t =
            UserWidthTarget(size.width(), size.height(), p.clientWidth, p.scalePercent);
        size = resample(t);
    }
    if (p.fitHeight) {
        const FitTarget t = ScreenHeightTarget(size.width(), size.height(), p.clientHeight,
                                               tearFactor, p.scalePercent);
        size = resample(t);
    }
    if (p.fitScreen || (p.singleImage && LargerThanBox(size.width(), size.height(), p.clientWidth,
                                                       p.clientHeight, tearFactor))) {
        const FitTarget t =
            ScreenBoxTarget(size.width(), size.height(), p.clientWidth, p.clientHeight, tearFactor);
        size = resample(t);
    }
    return size;
}

} // namespace

void FitSlotImage(Image& image, int tearFactor, const FitParams& p, BufferPool* pool) {
    FitSteps(image.Size(), tearFactor, p, [&](FitTarget t) {
        ResizeSlotImage(image, t.width, t.height, p.resizeMethod, pool);
        return image.Size();
    });
}

QSize FittedSize(QSize size, int tearFactor, const FitParams& p) {
    return FitSteps(size, tearFactor, p, [&](FitTarget t) {
        const int w = TargetPixels(t.width), h = TargetPixels(t.height);
        return w == 0 || h == 0 || !FitsBudget(QSize(w, h)) ? size : (size = QSize(w, h));
    });
}
