// The resize module: the only code that links the image processing library.
#include "render/ResizeModule.h"
#include "render/LightTables.h"
#include "common/ModuleExport.h"

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A shrink's filter, widened by the shrink factor so that every source
// pixel counts: its weight at a distance x (in output pixels) from an
// output pixel's centre, zero from radius on. Area averaging (a box) is
// the part of the output pixel a source pixel covers instead.
struct Filter {
    double radius;
    double (*weight)(double x);
};

double Tent(double x) {
    return std::max(0.0, 1 - std::abs(x));
}

// Catmull-Rom: sharper than the tent, with a faint dark rim beside a light
// line.
double Cubic(double x) {
    x = std::abs(x);
    if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

double Lanczos4(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1;
    if (x >= 4) return 0;
    const double px = 3.14159265358979323846 * x;
    return 4 * std::sin(px) * std::sin(px / 4) / (px * px);
}

// The image library's flags whose shrink averages in linear light, with the
// filter each widens: every flag but the nearest pixel's. A flag not here
// (Nearest, or a number the library may refuse) reaches the library as it
// is, as does every enlargement.
struct Averaging {
    int flag;
    Filter filter; // radius 0: area averaging
};
constexpr Averaging kAveraging[] = {
    {cv::INTER_LINEAR, {1, Tent}},       {cv::INTER_LINEAR_EXACT, {1, Tent}},
    {cv::INTER_CUBIC, {2, Cubic}},       {cv::INTER_LANCZOS4, {4, Lanczos4}},
    {cv::INTER_AREA, {0, nullptr}},
};

const Averaging* AveragingOf(int flag) {
    for (const Averaging& a : kAveraging)
        if (a.flag == flag) return &a;
    return nullptr;
}

// The weights of the source pixels in each output pixel along one axis,
// for the output pixels from offset on that were added.
struct Taps {
    std::vector<int> first, count; // per output pixel
    std::vector<float> weight;     // count weights per output pixel, in order
    std::vector<int> start;        // where each output pixel's weights begin
    int most = 1;                  // the largest count
};

// The weights of output pixel o of target, from source pixels first on.
std::vector<double> Weights(int source, int target, const Filter& filter, int o, int& first) {
    const double scale = double(source) / target;
    int last = 0;
    std::vector<double> w;
    if (filter.radius == 0 || scale <= 1) {
        // The part of the output pixel's span each source pixel covers.
        const double lo = o * scale, hi = std::min<double>(source, (o + 1) * scale);
        first = std::min(source - 1, int(std::floor(lo)));
        last = std::max(first, std::min(source - 1, int(std::ceil(hi)) - 1));
        for (int s = first; s <= last; ++s)
            w.push_back(std::max(0.0, std::min<double>(hi, s + 1) - std::max<double>(lo, s)));
    } else {
        // The filter stretched over scale source pixels per output pixel;
        // beyond the edges the edge pixels stand in (their weights fold
        // back onto them).
        const double centre = (o + 0.5) * scale - 0.5, reach = filter.radius * scale;
        const int lo = int(std::ceil(centre - reach)), hi = int(std::floor(centre + reach));
        first = std::max(0, lo);
        last = std::min(source - 1, hi);
        w.assign(std::size_t(last - first + 1), 0.0);
        for (int s = lo; s <= hi; ++s)
            w[std::size_t(std::clamp(s, first, last) - first)] += filter.weight((s - centre) / scale);
    }
    double sum = 0;
    for (const double v : w) sum += v;
    if (!(sum > 1e-12)) { // nothing under it: the nearest pixel
        w.assign(w.size(), 0.0);
        w[std::min(w.size() - 1, std::size_t(std::max(0.0, (o + 0.5) * scale - 0.5 - first)))] = 1;
        sum = 1;
    }
    for (double& v : w) v /= sum;
    return w;
}

void AddTap(Taps& t, int first, const std::vector<double>& w) {
    t.first.push_back(first);
    t.count.push_back(int(w.size()));
    t.start.push_back(int(t.weight.size()));
    t.most = std::max(t.most, int(w.size()));
    for (const double v : w) t.weight.push_back(float(v));
}

Taps MakeTaps(int source, int target, const Filter& filter) {
    Taps t;
    for (int o = 0; o < target; ++o) {
        int first = 0;
        const std::vector<double> w = Weights(source, target, filter, o, first);
        AddTap(t, first, w);
    }
    return t;
}

// The source rows a shrink is given: rows first.. of an image rows high.
struct SourceRows {
    const std::uint8_t* bits; // row first
    std::size_t stride;
    int width, height, first, count;
};

// A shrink in linear light, rows apart from columns; the alpha byte is
// averaged as it is. Makes the target rows from targetFirst on whose source
// rows are all among those given, stopping at the first that is not, and
// returns how many; next receives the first source row the next target row
// reads. Output rows are made in stripes on the library's threads, each
// stripe reducing across only the source rows under it, each of them once
// (a ring holds those that the next output rows share).
int ShrinkRowsInLinearLight(const SourceRows& from, cv::Mat& to, int targetFirst, const Filter& filter,
                            int& next) {
    const LightTables& tables = Light();
    const Taps across = MakeTaps(from.width, to.cols, filter);
    Taps down; // from targetFirst on
    next = from.first + from.count;
    for (int o = targetFirst; o < to.rows; ++o) {
        int first = 0;
        const std::vector<double> w = Weights(from.height, to.rows, filter, o, first);
        if (first < from.first) return -1; // a row let go too soon
        if (first + int(w.size()) > from.first + from.count) {
            next = first;
            break;
        }
        AddTap(down, first, w);
    }
    const int made = int(down.first.size());
    if (made == 0) return 0;
    const int width = to.cols;
    const std::size_t lineSize = std::size_t(width) * 4;
    cv::parallel_for_(cv::Range(0, made), [&](const cv::Range& rows) {
        const int ringSize = down.most;
        std::vector<float> ring(lineSize * std::size_t(ringSize)), sum(lineSize);
        std::vector<int> held(std::size_t(ringSize), -1); // the source row each place holds
        std::vector<float> light(std::size_t(from.width) * 4); // one source row in linear light
        const auto line = [&](int y) -> const float* {
            float* const out = &ring[lineSize * std::size_t(y % ringSize)];
            if (held[std::size_t(y % ringSize)] == y) return out;
            held[std::size_t(y % ringSize)] = y;
            const std::uint8_t* src = from.bits + from.stride * std::size_t(y - from.first);
            for (std::size_t i = 0; i < light.size(); i += 4) {
                light[i] = tables.toLinear[src[i]];
                light[i + 1] = tables.toLinear[src[i + 1]];
                light[i + 2] = tables.toLinear[src[i + 2]];
                light[i + 3] = src[i + 3];
            }
            // A pixel's four channels are one vector of four floats.
            for (int x = 0; x < width; ++x) {
                cv::v_float32x4 acc = cv::v_setzero_f32();
                const float* w = &across.weight[std::size_t(across.start[x])];
                const float* p = &light[std::size_t(across.first[x]) * 4];
                for (int k = 0; k < across.count[x]; ++k, p += 4)
                    acc = cv::v_fma(cv::v_setall_f32(w[k]), cv::v_load(p), acc);
                cv::v_store(out + std::size_t(x) * 4, acc);
            }
            return out;
        };
        for (int y = rows.start; y < rows.end; ++y) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            const float* w = &down.weight[std::size_t(down.start[y])];
            for (int k = 0; k < down.count[y]; ++k) {
                const float* l = line(down.first[y] + k);
                const cv::v_float32x4 weight = cv::v_setall_f32(w[k]);
                for (std::size_t i = 0; i < lineSize; i += 4)
                    cv::v_store(&sum[i], cv::v_fma(weight, cv::v_load(l + i), cv::v_load(&sum[i])));
            }
            std::uint8_t* out = to.ptr<std::uint8_t>(targetFirst + y);
            for (int x = 0; x < width; ++x, out += 4) {
                const float* s = &sum[std::size_t(x) * 4];
                for (int c = 0; c < 3; ++c) out[c] = tables.Srgb(s[c]);
                out[3] = std::uint8_t(std::clamp(int(s[3] + 0.5f), 0, 255));
            }
        }
    }, std::max(1.0, made / 16.0));
    return made;
}

} // namespace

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
        const bool shrinks = targetWidth < sourceWidth || targetHeight < sourceHeight;
        const Averaging* averaging = AveragingOf(interpolation);
        if (shrinks && averaging && sourceWidth > 0 && sourceHeight > 0 && targetWidth > 0 &&
            targetHeight > 0) {
            int next = 0;
            const SourceRows rows{source, sourceStride, sourceWidth, sourceHeight, 0, sourceHeight};
            return ShrinkRowsInLinearLight(rows, to, 0, averaging->filter, next) == targetHeight ? 1 : 0;
        }
        cv::resize(from, to, cv::Size(targetWidth, targetHeight), 0, 0, interpolation);
        return to.data == target ? 1 : 0; // written in place, not reallocated
    } catch (const cv::Exception&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

extern "C" FOLVANE_EXPORT int folvane_shrink_rows(const unsigned char* source, int sourceWidth,
                                                  int sourceHeight, int sourceFirst, int sourceRows,
                                                  std::size_t sourceStride, unsigned char* target,
                                                  int targetWidth, int targetHeight, int targetFirst,
                                                  std::size_t targetStride, int interpolation,
                                                  int* nextSourceRow) {
    try {
        const Averaging* averaging = AveragingOf(interpolation);
        if (!averaging || !nextSourceRow || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 ||
            targetHeight <= 0 || targetWidth > sourceWidth || targetHeight > sourceHeight ||
            sourceFirst < 0 || sourceRows < 0 || sourceFirst + sourceRows > sourceHeight ||
            targetFirst < 0 || targetFirst > targetHeight)
            return -1;
        cv::Mat to(targetHeight, targetWidth, CV_8UC4, target, targetStride);
        const SourceRows rows{source, sourceStride, sourceWidth, sourceHeight, sourceFirst, sourceRows};
        return ShrinkRowsInLinearLight(rows, to, targetFirst, averaging->filter, *nextSourceRow);
    } catch (const cv::Exception&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
