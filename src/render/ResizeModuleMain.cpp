// The resize module: the only code that links the image processing library.
#include "render/ResizeModule.h"
#include "common/ModuleExport.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

extern "C" FOLVANE_EXPORT int folvane_resize(const unsigned char* source, int sourceWidth,
                                             int sourceHeight, std::size_t sourceStride,
                                             unsigned char* target, int targetWidth,
                                             int targetHeight, std::size_t targetStride,
                                             int interpolation) {
    try {
        // The source is only read: wrapped without a copy.
        const cv::Mat from(sourceHeight, sourceWidth, CV_8UC4, const_cast<unsigned char*>(source),
                           sourceStride);
        cv::Mat to(targetHeight, targetWidth, CV_8UC4, target, targetStride);
        cv::resize(from, to, cv::Size(targetWidth, targetHeight), 0, 0, interpolation);
        return to.data == target ? 1 : 0; // written in place, not reallocated
    } catch (const cv::Exception&) {
        return 0;
    }
}
