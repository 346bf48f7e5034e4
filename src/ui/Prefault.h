#pragma once

#include <cstddef>

class QPainter;

// A window's fresh backing store is faulted in page by page as the first
// frame is drawn into it; on virtual machines each fault is costly. These
// ask the kernel to map the pages in one call beforehand (Linux 5.14 and
// later; elsewhere they do nothing).

// Maps the whole pages within [begin, begin + bytes) for writing, leaving
// their contents as they are. False when the system cannot.
bool PrefaultPages(void* begin, std::size_t bytes);
// The same for the image a painter draws into, when it is one.
void PrefaultPaintTarget(QPainter& painter);
