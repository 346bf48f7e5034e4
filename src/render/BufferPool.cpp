#include "render/BufferPool.h"

#include <algorithm>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// A large image in memory backed by huge pages where the kernel offers them:
// touching a fresh 35 MB buffer then costs a few dozen page faults instead
// of thousands, which on these machines is more than the decode itself.
QImage AllocateImage(QSize size) {
#ifdef __linux__
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const double total = double(bytesPerLine) * size.height();
    if (size.width() > 0 && size.height() > 0 && total >= 2.0 * kHugePage &&
        total < double(std::size_t(1) << 40)) {
        const std::size_t bytes = (std::size_t(total) + kHugePage - 1) / kHugePage * kHugePage;
        if (void* memory = std::aligned_alloc(kHugePage, bytes)) {
            ::madvise(memory, bytes, MADV_HUGEPAGE);
            return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
                          QImage::Format_RGB32, std::free, memory);
        }
        return QImage();
    }
#endif
    return QImage(size, QImage::Format_RGB32);
}

} // namespace

bool BufferPool::TooLarge(const QImage& image) const {
    return image.sizeInBytes() > 2 * lastNeed_;
}

qint64 BufferPool::KeptBytes() {
    std::lock_guard lock(mutex_);
    qint64 bytes = 0;
    for (const QImage& image : kept_) bytes += image.sizeInBytes();
    return bytes;
}

QImage BufferPool::Take(QSize size) {
    {
        std::lock_guard lock(mutex_);
        lastNeed_ = qint64(size.width()) * size.height() * 4;
        std::erase_if(kept_, [this](const QImage& image) { return TooLarge(image); });
        auto it = std::find_if(kept_.begin(), kept_.end(), [size](const QImage& image) {
            return image.size() == size && image.format() == QImage::Format_RGB32;
        });
        if (it != kept_.end()) {
            QImage image = std::move(*it);
            kept_.erase(it);
            return image;
        }
    }
    return AllocateImage(size);
}

void BufferPool::Give(QImage&& image) {
    if (image.isNull() || !image.isDetached()) return;
    std::lock_guard lock(mutex_);
    if (TooLarge(image)) return;
    if (kept_.size() >= kMaxKept) kept_.erase(kept_.begin());
    kept_.push_back(std::move(image));
}
