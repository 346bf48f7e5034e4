// Shrinking averages its source in linear light, whatever the file's format
// and through the path a page takes from its file to the strip; Nearest
// stays nearest; a torn page's halves never mix.
#include "render/DecodeWorker.h"
#include "render/Image.h"
#include "render/ResizeModule.h"
#include "render/Scaling.h"

#include "support/TempTree.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <set>

namespace {

double ToLinear(double byte) {
    const double c = byte / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ToSrgb(double linear) {
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return 255 * c;
}

// A page of 1-pixel black lines on white, one row in two.
QImage LinePage(int width, int height) {
    QImage page(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(page.scanLine(y)), width,
                    y % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return page;
}

// A screen of single black and white pixels, 40 % of them white, spread
// as evenly as a 5-pixel cell allows.
QImage ScreenPage(int width, int height) {
    QImage page(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = (2 * x + 3 * y) % 5 < 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return page;
}

// The page written as a file of that format and taken through decode and
// fit as a slot is; null when it does not decode.
QImage LoadAndFit(const TempTree& tree, const QImage& page, const char* format, const LoadParams& params) {
    const QString path = tree.Path(QStringLiteral("page.") + QString::fromLatin1(format).toLower());
    QFile::remove(path);
    EXPECT_TRUE(page.save(path, format, 95)) << format;
    BufferPool pool;
    std::atomic<int> decodes{0};
    ImageSlot slot;
    if (!DecodeSlot(slot, {Page(path), params}, {pool, decodes})) return {};
    FitDecoded(slot, params.fit, &pool);
    QImage shown = slot.image.Pixels().copy();
    EmptySlot(slot, pool);
    return shown;
}

LoadParams FitToWidth(int clientWidth, int method) {
    LoadParams params;
    params.fit.fitWidth = true;
    params.fit.clientWidth = clientWidth;
    params.fit.clientHeight = 900;
    params.fit.resizeMethod = method;
    return params;
}

// The page averaged by area in linear light at that size: what a shrink
// should show, made by the library's own area resampling on floats.
QImage AreaInLinearLight(const QImage& page, QSize size) {
    cv::Mat light(page.height(), page.width(), CV_32FC1);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            light.at<float>(y, x) = float(ToLinear(qRed(page.pixel(x, y))));
    cv::Mat small;
    cv::resize(light, small, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_AREA);
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int v = int(std::lround(ToSrgb(small.at<float>(y, x))));
            out.setPixel(x, y, qRgb(v, v, v));
        }
    return out;
}

struct Spread {
    double mean = 0, deviation = 0;
};

// Mean and standard deviation of the red channel, a few pixels in from
// each edge.
Spread SpreadOf(const QImage& image) {
    constexpr int kMargin = 4;
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = kMargin; y < image.height() - kMargin; ++y)
        for (int x = kMargin; x < image.width() - kMargin; ++x) {
            const double v = qRed(image.pixel(x, y));
            sum += v;
            squares += v * v;
            ++n;
        }
    if (n == 0) return {};
    const double mean = sum / n;
    return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

struct LineCase {
    const char* format;
    double shrink;
    int method;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.format << " shrunk " << c.shrink << "x, method " << c.method;
}

class LinePageShrink : public ::testing::TestWithParam<LineCase> {};

// Shrunk by a factor that is no whole number, a page of fine lines shows
// no more banding than the page averaged in linear light, and keeps its
// tone: a resampler that steps over source rows shows the lines it hit.
TEST_P(LinePageShrink, IsNoMoreUnevenThanTheAverageInLinearLight) {
    const LineCase c = GetParam();
    TempTree tree;
    const QImage page = LinePage(1040, 520);
    const QImage shown = LoadAndFit(tree, page, c.format, FitToWidth(int(1040 / c.shrink), c.method));
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(shown.width(), int(1040 / c.shrink));
    const Spread mine = SpreadOf(shown), reference = SpreadOf(AreaInLinearLight(page, shown.size()));
    RecordProperty("spread", std::to_string(mine.deviation));
    RecordProperty("reference", std::to_string(reference.deviation));
    RecordProperty("mean", std::to_string(mine.mean));
    EXPECT_LE(mine.deviation, reference.deviation * 1.1 + 2) << "mean " << mine.mean;
    // Half the light: 188 in sRGB bytes (127 when averaged as bytes).
    EXPECT_NEAR(mine.mean, reference.mean, 8);
}

INSTANTIATE_TEST_SUITE_P(Formats, LinePageShrink,
                         ::testing::Values(LineCase{"PNG", 1.3, 1}, LineCase{"PNG", 1.5, 1},
                                           LineCase{"PNG", 2.6, 1}, LineCase{"PNG", 1.3, 2},
                                           LineCase{"JPEG", 1.3, 1}, LineCase{"JPEG", 1.5, 2},
                                           LineCase{"JPEG", 2.6, 1}, LineCase{"TIFF", 1.3, 1},
                                           LineCase{"TIFF", 1.5, 1}, LineCase{"TIFF", 2.6, 2}));

// Nearest samples: every pixel shown is one of the page's, never a mix,
// shrunk or enlarged.
TEST(NearestShrink, ShowsOnlyThePagesOwnPixels) {
    TempTree tree;
    const QImage page = LinePage(600, 300);
    for (const double factor : {1.3, 1.5, 0.7}) {
        SCOPED_TRACE(factor);
        const QImage shown = LoadAndFit(tree, page, "TIFF", FitToWidth(int(600 / factor), 0));
        ASSERT_EQ(shown.width(), int(600 / factor));
        std::set<QRgb> seen;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) seen.insert(shown.pixel(x, y));
        EXPECT_EQ(seen, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    }
}

// Enlarged, a page keeps the chosen filter exactly as the library applies
// it to the bytes: only a shrink averages light.
TEST(Enlarging, KeepsTheChosenFilter) {
    const QImage page = ScreenPage(90, 60);
    for (const int method : {cv::INTER_NEAREST, cv::INTER_LINEAR, cv::INTER_CUBIC}) {
        SCOPED_TRACE(method);
        Image image;
        image.Pixels() = page.copy();
        ResizeSlotImage(image, 250, 170, method, nullptr);
        ASSERT_EQ(image.Size(), QSize(250, 170));
        const cv::Mat from(page.height(), page.width(), CV_8UC4, const_cast<uchar*>(page.constBits()),
                           std::size_t(page.bytesPerLine()));
        cv::Mat expected;
        cv::resize(from, expected, cv::Size(250, 170), 0, 0, method);
        int differing = 0;
        for (int y = 0; y < 170; ++y)
            differing += std::memcmp(expected.ptr(y), image.Pixels().constScanLine(y), 250 * 4) != 0;
        EXPECT_EQ(differing, 0);
    }
}

struct ToneCase {
    const char* format;
    int method;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << c.format << ", method " << c.method;
}

class ScreenTone : public ::testing::TestWithParam<ToneCase> {};

// A 40 % screen seen from afar is 40 % of the light: about 170 in sRGB
// bytes, where averaging the bytes gives 102. (Its 3-pixel blocks hold 3
// to 5 white pixels of 9: the tone is a mean, not the same everywhere.)
TEST_P(ScreenTone, KeepsItsBrightnessShrunkThreefold) {
    TempTree tree;
    const QImage page = ScreenPage(900, 600);
    const QImage shown = LoadAndFit(tree, page, GetParam().format, FitToWidth(300, GetParam().method));
    ASSERT_EQ(shown.width(), 300);
    const Spread tone = SpreadOf(shown);
    RecordProperty("tone", std::to_string(tone.mean));
    EXPECT_NEAR(tone.mean, ToSrgb(0.4), 8);
}

INSTANTIATE_TEST_SUITE_P(Formats, ScreenTone,
                         ::testing::Values(ToneCase{"PNG", 1}, ToneCase{"PNG", 2}, ToneCase{"TIFF", 1},
                                           ToneCase{"TIFF", 2}, ToneCase{"BMP", 1}));

struct SeamCase {
    int clientWidth, method;
};

void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << "fitted to " << c.clientWidth << ", method " << c.method;
}

class TornSeam : public ::testing::TestWithParam<SeamCase> {};

// A page pair torn into a strip (its right half on top) is fitted half by
// half: the row above the seam is the right half's alone, the row below
// the left half's, shrunk or enlarged, with an odd height too.
TEST_P(TornSeam, NoRowMixesTheHalves) {
    TempTree tree;
    QImage pair(800, 300, QImage::Format_RGB32);
    pair.fill(Qt::white);
    for (int y = 0; y < pair.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(pair.scanLine(y)), 400, qRgb(0, 0, 0)); // the left half
    LoadParams params = FitToWidth(GetParam().clientWidth, GetParam().method);
    params.tearAlways = true;
    const QImage shown = LoadAndFit(tree, pair, "PNG", params);
    ASSERT_EQ(shown.width(), GetParam().clientWidth);
    const int seam = shown.height() / 2;
    ASSERT_GT(seam, 0);
    const auto rowIs = [&shown](int y, QRgb colour) {
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != colour) return false;
        return true;
    };
    EXPECT_TRUE(rowIs(seam - 1, qRgb(255, 255, 255))) << "the right half's last row, " << seam - 1;
    EXPECT_TRUE(rowIs(seam, qRgb(0, 0, 0))) << "the left half's first row, " << seam;
}

INSTANTIATE_TEST_SUITE_P(Fits, TornSeam,
                         ::testing::Values(SeamCase{300, 1}, SeamCase{300, 2}, SeamCase{301, 1},
                                           SeamCase{700, 1}, SeamCase{700, 2}, SeamCase{300, 0}));

// A shrink fed a few source rows at a time, each let go once the next
// target row no longer reads it, makes the bytes of the whole resize, with
// every flag that averages and a shrink down to a twentieth; a flag that
// does not average, or a row let go too soon, is refused.
TEST(ShrinkOfRowsAsTheyCome, MakesTheWholeResizesBytes) {
    const FolvaneResizeFunction resize = LoadResizeModule();
    const FolvaneShrinkRowsFunction shrinkRows = LoadShrinkRows();
    ASSERT_TRUE(resize && shrinkRows);
    QImage page = ScreenPage(413, 611);
    for (int y = 0; y < page.height(); y += 7) // a ramp as well, so every tap's weight shows
        for (int x = 0; x < page.width(); ++x) page.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const struct {
        int method;
        QSize size;
    } cases[] = {{cv::INTER_LINEAR, {200, 296}},  {cv::INTER_CUBIC, {301, 445}},
                 {cv::INTER_LANCZOS4, {97, 143}}, {cv::INTER_AREA, {200, 296}},
                 {cv::INTER_LINEAR, {20, 30}},    {cv::INTER_LANCZOS4, {413, 300}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " to " << c.size.width() << "x"
                                        << c.size.height());
        QImage whole(c.size, QImage::Format_RGB32), streamed(c.size, QImage::Format_RGB32);
        ASSERT_EQ(resize(page.constBits(), page.width(), page.height(), std::size_t(page.bytesPerLine()),
                         whole.bits(), c.size.width(), c.size.height(), std::size_t(whole.bytesPerLine()),
                         c.method),
                  1);
        streamed.fill(Qt::red);
        // Rows held from first on, new ones arriving 1 to 40 at a time.
        int first = 0, arrived = 0, made = 0, calls = 0;
        while (made < c.size.height()) {
            ASSERT_LT(++calls, 10000) << "no progress";
            arrived = std::min(page.height(), arrived + 1 + (calls * 13) % 40);
            int next = -1;
            const int rows = shrinkRows(page.constScanLine(first), page.width(), page.height(), first,
                                        arrived - first, std::size_t(page.bytesPerLine()), streamed.bits(),
                                        c.size.width(), c.size.height(), made,
                                        std::size_t(streamed.bytesPerLine()), c.method, &next);
            ASSERT_GE(rows, 0);
            made += rows;
            ASSERT_GE(next, first);
            ASSERT_LE(next, arrived);
            first = next;
        }
        EXPECT_EQ(streamed, whole);
    }
    QImage target(100, 100, QImage::Format_RGB32);
    int next = 0;
    EXPECT_EQ(shrinkRows(page.constBits(), page.width(), page.height(), 0, page.height(),
                         std::size_t(page.bytesPerLine()), target.bits(), 100, 100, 0,
                         std::size_t(target.bytesPerLine()), cv::INTER_NEAREST, &next),
              -1);
    // Target row 50 reads source rows about 305: none at 400 on.
    EXPECT_EQ(shrinkRows(page.constScanLine(400), page.width(), page.height(), 400, 100,
                         std::size_t(page.bytesPerLine()), target.bits(), 100, 100, 50,
                         std::size_t(target.bytesPerLine()), cv::INTER_LINEAR, &next),
              -1);
}

} // namespace
