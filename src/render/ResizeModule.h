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
// The same shrink for a source that arrives a few rows at a time (a decode
// run row by row), with a flag whose shrink averages in linear light:
// source holds rows sourceFirst.. (sourceRows of them) of a sourceWidth x
// sourceHeight image; target points at row 0 of the whole target. Writes
// every target row from targetFirst on whose source rows are all given,
// stopping at the first that is not, and returns how many (-1: the flag
// does not average, the sizes are not a shrink, or rows the next target
// row reads were let go); nextSourceRow receives the first source row the
// next target row reads, so that the rows above it may go. Each target row
// is the one a whole resize makes.
using FolvaneShrinkRowsFunction = int (*)(const unsigned char* source, int sourceWidth, int sourceHeight,
                                          int sourceFirst, int sourceRows, std::size_t sourceStride,
                                          unsigned char* target, int targetWidth, int targetHeight,
                                          int targetFirst, std::size_t targetStride, int interpolation,
                                          int* nextSourceRow);
}
// The module's function names.
inline constexpr char kResizeSymbol[] = "folvane_resize";
inline constexpr char kShrinkRowsSymbol[] = "folvane_shrink_rows";

// The module's resampler, loaded on the first call (from any thread);
// nullptr when the module cannot be loaded.
FolvaneResizeFunction LoadResizeModule();
// Its shrink of rows as they arrive, likewise.
FolvaneShrinkRowsFunction LoadShrinkRows();
