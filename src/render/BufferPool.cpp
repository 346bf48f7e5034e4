#include "render/BufferPool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#ifdef __linux__
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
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

constexpr std::size_t kHugePage = std::size_t(2) << 20;

constexpr std::size_t kPage = 4096;

// The bytes of a huge-page block for an image of size, or 0 when it is
// allocated as any image is (small, empty or absurd). Whole pages, not
// whole huge pages: the tail past the last huge page is not paid for.
std::size_t HugeBlockBytes(QSize size) {
#ifdef __linux__
    const double total = double(size.width()) * 4 * size.height();
    if (size.width() > 0 && size.height() > 0 && total >= 2.0 * kHugePage &&
        total < double(std::size_t(1) << 40))
        return (std::size_t(total) + kPage - 1) / kPage * kPage;
#endif
    return 0;
}

// What a fresh buffer for size takes.
qint64 AllocationBytes(QSize size) {
    const std::size_t block = HugeBlockBytes(size);
    return block > 0 ? qint64(block) : qint64(size.width()) * 4 * size.height();
}

// A large image in memory backed by huge pages where the kernel offers them:
// touching a fresh 35 MB buffer then costs a few dozen page faults instead
// of thousands, which on these machines is more than the decode itself.
QImage AllocateImage(QSize size) {
#ifdef __linux__
    if (const std::size_t bytes = HugeBlockBytes(size)) {
        if (void* memory = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage)) {
            // Huge pages up to the last whole one: a huge page over the tail
            // would make the block cost up to 2 MB more than the image.
            ::madvise(memory, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
            auto* ticket = new Ticket{memory};
            {
                Blocks& blocks = LiveBlocks();
                const std::lock_guard hold(blocks.lock);
                blocks.byAddress[memory] = Block{qsizetype(bytes), ticket};
            }
            return QImage(static_cast<uchar*>(memory), size.width(), size.height(),
                          qsizetype(size.width()) * 4, QImage::Format_RGB32, ReleaseTicket, ticket);
        }
        return QImage();
    }
#endif
    return QImage(size, QImage::Format_RGB32);
}

} // namespace

qint64 HeldBytesOf(const QImage& image) {
    return Capacity(image);
}

int BufferPool::NeedServed(const QImage& kept) const {
    if (kept.format() != QImage::Format_RGB32) return -1;
    const qint64 bytes = Capacity(kept);
    // One huge page must not hold its memory while ordinary pages follow.
    if (needs_.empty() || bytes > 2 * needs_.back()) return -1;
    for (std::size_t k = needs_.size(); k-- > 0;) {
        // A window drag asks for slightly different sizes step by step; a
        // block much larger than a fresh one would be is memory held for nothing.
        if (bytes >= needs_[k] && bytes <= needs_[k] + needs_[k] / 4) return int(k);
    }
    return -1;
}

qint64 BufferPool::KeptBytes() const {
    std::lock_guard lock(mutex_);
    qint64 bytes = 0;
    for (const QImage& image : kept_) bytes += Capacity(image);
    return bytes;
}

int BufferPool::KeptCount() const {
    std::lock_guard lock(mutex_);
    return int(kept_.size());
}

void BufferPool::Trim() {
    std::vector<QImage> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(kept_);
    }
    gone.clear();
#if defined(__GLIBC__)
    // The allocator keeps freed memory for reuse (TuneAllocator): an idle
    // viewer gives it back.
    malloc_trim(0);
#endif
}

QImage BufferPool::Take(QSize size) {
    QImage kept;
    std::vector<QImage> unwanted; // freed outside the lock
    {
        std::lock_guard lock(mutex_);
        const qint64 need = AllocationBytes(size);
        std::erase(needs_, need);
        needs_.push_back(need);
        if (needs_.size() > kMaxKept) needs_.erase(needs_.begin());
        // What no size of the turn asks for goes now, not at the next trim.
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (NeedServed(*it) < 0) {
                unwanted.push_back(std::move(*it));
                it = kept_.erase(it);
            } else {
                ++it;
            }
        }
        // The same size, else the smallest block close to the size: the
        // steps of a window drag each ask for a slightly different one.
        const int latest = int(needs_.size()) - 1;
        auto best = kept_.end();
        qsizetype bestBytes = 0;
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->size() == size) {
                best = it;
                break;
            }
            const qsizetype bytes = BlockBytes(*it);
            if (bytes > 0 && NeedServed(*it) == latest && (best == kept_.end() || bytes < bestBytes)) {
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
    QImage gone = std::move(image); // freed outside the lock unless kept
    std::lock_guard lock(mutex_);
    const int need = NeedServed(gone);
    if (need < 0) return;
    // One buffer for each size a turn asks for.
    for (const QImage& kept : kept_)
        if (NeedServed(kept) == need) return;
    kept_.push_back(std::move(gone));
}
