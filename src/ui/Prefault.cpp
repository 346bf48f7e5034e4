/*
 * Rounds a buffer inward to whole pages and asks the kernel to populate them for writing; a
 * painter's image can supply the buffer.
 */
#include "ui/Prefault.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

bool PrefaultPages(void* begin, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Start rounds up and end down, so pages shared with neighbouring memory stay out: with
    // 4096-byte pages, begin 5000 and 10000 bytes give 8192 to 12288.
    const std::uintptr_t from = (std::uintptr_t(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (std::uintptr_t(begin) + bytes) & ~(page - 1);
    if (to <= from) return false;
    return madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
#else
    (void)begin;
    (void)bytes;
    return false;
#endif
}

void PrefaultPaintTarget(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // The static_cast below is valid only for an image device.
    if (!device || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    PrefaultPages(image->bits(), std::size_t(image->sizeInBytes()));
}
