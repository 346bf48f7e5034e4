/*
 * With glibc, raises the heap's trim threshold to 256 MiB.
 */
#include "app/MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocator() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
