#pragma once

#include "render/LoadParams.h"

#include <QSize>

class BufferPool;
class Image;

// Resamples a freshly decoded (and maybe torn) image to the size the fit
// modes ask for, step by step: user width, screen height, screen box.
void FitSlotImage(Image& image, int tearFactor, const FitParams& params, BufferPool* pool);
// The size FitSlotImage gives an image of that size, without resampling.
QSize FittedSize(QSize size, int tearFactor, const FitParams& params);
// Resamples image to the target size (truncated) with the OpenCV
// interpolation flag as given. Leaves the image as it was when the size is
// empty or too large, or OpenCV refuses the flag.
void ResizeSlotImage(Image& image, double width, double height, int resizeType, BufferPool* pool);

// The target sizes of the three steps, for an image of width w and height h.
struct FitTarget {
    double width, height;
};
FitTarget UserWidthTarget(int w, int h, int clientWidth, int scale);
FitTarget ScreenHeightTarget(int w, int h, int clientHeight, int tearFactor, int scale);
FitTarget ScreenBoxTarget(int w, int h, int clientWidth, int clientHeight, int tearFactor);
// Whether single-image mode must shrink an image of that size.
bool LargerThanBox(int w, int h, int clientWidth, int clientHeight, int tearFactor);
