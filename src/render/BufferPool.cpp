#include "render/BufferPool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// The memory blocks the pool allocated, by address, with their size and
// the one image that frees the block when it goes. Another size served from
// a block takes that duty over (its ticket is armed, the old image's is
// not), so images never stack up over one block, and any image starting at
// a block tells how much the block holds. A block leaves before it is
// freed, so an address found here is always the live block.
struct Ticket {
    void* memory;
    bool armed = true;
};

struct Block {
    qsizetype bytes = 0;
    Ticket* owner = nullptr;
};

struct Blocks {
    std::mutex lock;
    std::unordered_map<const void*, Block> byAddress;
};

Blocks& LiveBlocks() {
    // Never destroyed: an image may go during the program's exit.
    static Blocks* const blocks = new Blocks;
    return *blocks;
}

void ReleaseTicket(void* info) {
    auto* ticket = static_cast<Ticket*>(info);
    bool last = false;
    {
        Blocks& blocks = LiveBlocks();
        const std::lock_guard hold(blocks.lock);
        if (ticket->armed) {
            blocks.byAddress.erase(ticket->memory);
            last = true;
        }
    }
    if (last) std::free(ticket->memory);
    delete ticket;
}

// The bytes of the block image starts, or 0 when it starts none.
qsizetype BlockBytes(const QImage& image) {
    Blocks& blocks = LiveBlocks();
    const std::lock_guard hold(blocks.lock);
    const auto it = blocks.byAddress.find(image.constBits());
    return it != blocks.byAddress.end() ? it->second.bytes : 0;
}

// The memory image holds: its block's, or its own size.
qsizetype Capacity(const QImage& image) {
    const qsizetype block = BlockBytes(image);
    return block > 0 ? block : image.sizeInBytes();
}

// An image of size over the block image starts, which must hold it; image
// no longer frees the block (the caller drops it).
QImage ImageOverBlock(const QImage& image, QSize size) {
    void* memory = const_cast<uchar*>(image.constBits());
    auto* ticket = new Ticket{memory};
    {
        Blocks& blocks = LiveBlocks();
        const std::lock_guard hold(blocks.lock);
        Block& block = blocks.byAddress.at(memory);
        block.owner->armed = false;
        block.owner = ticket;
    }
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(),
                  qsizetype(size.width()) * 4, QImage::Format_RGB32, ReleaseTicket, ticket);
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
            auto* ticket = new Ticket{memory};
            {
                Blocks& blocks = LiveBlocks();
                const std::lock_guard hold(blocks.lock);
                blocks.byAddress[memory] = Block{qsizetype(bytes), ticket};
            }
            return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
                          QImage::Format_RGB32, ReleaseTicket, ticket);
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
        // The same size, else the smallest block that holds the size: the
        // steps of a window drag each ask for a slightly different one.
        auto best = kept_.end();
        qsizetype bestBytes = 0;
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->format() != QImage::Format_RGB32) continue;
            if (it->size() == size) {
                best = it;
                break;
            }
            const qsizetype bytes = BlockBytes(*it);
            if (bytes >= need && (best == kept_.end() || bytes < bestBytes)) {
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
    return ImageOverBlock(kept, size); // kept goes, the block stays
}

void BufferPool::Give(QImage&& image) {
    if (image.isNull() || !image.isDetached()) return;
    std::lock_guard lock(mutex_);
    if (TooLarge(image)) return;
    if (kept_.size() >= kMaxKept) kept_.erase(kept_.begin());
    kept_.push_back(std::move(image));
}
