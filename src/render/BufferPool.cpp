#include "render/BufferPool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// The memory blocks this pool allocated, by address, with their size: an
// image handed out over part of a block (a smaller size served from it)
// still tells how much the block holds. A block leaves before it is freed,
// so an address found here is always the live block.
struct Blocks {
    std::mutex lock;
    std::unordered_map<const void*, qsizetype> bytes;
};

Blocks& LiveBlocks() {
    // Never destroyed: an image may go during the program's exit.
    static Blocks* const blocks = new Blocks;
    return *blocks;
}

void FreeBlock(void* memory) {
    {
        Blocks& blocks = LiveBlocks();
        const std::lock_guard hold(blocks.lock);
        blocks.bytes.erase(memory);
    }
    std::free(memory);
}

// The bytes image's memory holds: its block's size when it starts a block.
qsizetype Capacity(const QImage& image) {
    Blocks& blocks = LiveBlocks();
    const std::lock_guard hold(blocks.lock);
    const auto it = blocks.bytes.find(image.constBits());
    return it != blocks.bytes.end() ? it->second : image.sizeInBytes();
}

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
            {
                Blocks& blocks = LiveBlocks();
                const std::lock_guard hold(blocks.lock);
                blocks.bytes[memory] = qsizetype(bytes);
            }
            return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
                          QImage::Format_RGB32, FreeBlock, memory);
        }
        return QImage();
    }
#endif
    return QImage(size, QImage::Format_RGB32);
}

} // namespace

bool BufferPool::TooLarge(const QImage& image) const {
    return Capacity(image) > 2 * lastNeed_;
}

qint64 BufferPool::KeptBytes() {
    std::lock_guard lock(mutex_);
    qint64 bytes = 0;
    for (const QImage& image : kept_) bytes += Capacity(image);
    return bytes;
}

QImage BufferPool::Take(QSize size) {
    QImage kept;
    {
        std::lock_guard lock(mutex_);
        const qint64 need = qint64(size.width()) * size.height() * 4;
        lastNeed_ = need;
        std::erase_if(kept_, [this](const QImage& image) { return TooLarge(image); });
        // The same size, else the smallest buffer that holds the size: the
        // steps of a window drag each ask for a slightly different one.
        auto best = kept_.end();
        qsizetype bestBytes = 0;
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            const qsizetype bytes = Capacity(*it);
            if (it->format() != QImage::Format_RGB32 || bytes < need) continue;
            if (it->size() == size) {
                best = it;
                break;
            }
            if (best == kept_.end() || bytes < bestBytes) {
                best = it;
                bestBytes = bytes;
            }
        }
        if (best != kept_.end()) {
            kept = std::move(*best);
            kept_.erase(best);
        }
    }
    if (kept.isNull()) return AllocateImage(size);
    if (kept.size() == size) return kept;
    return Rewrapped(std::move(kept), size);
}

QImage BufferPool::Rewrapped(QImage&& buffer, QSize size) {
    // The new image owns the old one, and with it the memory, until it goes.
    auto* owner = new QImage(std::move(buffer));
    return QImage(owner->bits(), size.width(), size.height(), qsizetype(size.width()) * 4,
                  QImage::Format_RGB32, [](void* info) { delete static_cast<QImage*>(info); },
                  owner);
}

void BufferPool::Give(QImage&& image) {
    if (image.isNull() || !image.isDetached()) return;
    std::lock_guard lock(mutex_);
    if (TooLarge(image)) return;
    if (kept_.size() >= kMaxKept) kept_.erase(kept_.begin());
    kept_.push_back(std::move(image));
}
