#pragma once

#include <cstddef>

// The resampler lives in a module of its own, loaded the first time a page
// is scaled: the image processing libraries it links take longer to load
// than the window takes to show a page at its own size.
extern "C" {
// Resamples a 4-byte-per-pixel image into another of the target's size with
// an interpolation flag of the image processing library. 1 when done, 0 when
// the library refused.
using FolvaneResizeFunction = int (*)(const unsigned char* source, int sourceWidth,
                                      int sourceHeight, std::size_t sourceStride,
                                      unsigned char* target, int targetWidth, int targetHeight,
                                      std::size_t targetStride, int interpolation);
}
// The module's function name.
inline constexpr char kResizeSymbol[] = "folvane_resize";

// The module's resampler, loaded on the first call (from any thread);
// nullptr when the module cannot be loaded.
FolvaneResizeFunction LoadResizeModule();
