// Page turns, scrolling paints and tearing, each beside the bare primitive
// that bounds it, measured in the same run.
#include "common/SettingsPath.h"
#include "imagelist/ImageList.h"
#include "render/ImageSlots.h"
#include "render/JpegDecode.h"
#include "render/StripPainter.h"

#include "ScanPage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Four scans, each copied under several names: the slots know pages by
// their paths, so a turn never finds the page it needs already held, as in
// a real book; a run of 24 turns needs 27 pages.
constexpr int kScans = 4;
constexpr int kPages = 32;

const QTemporaryDir& Book() {
    static QTemporaryDir dir = [] {
        QTemporaryDir d;
        for (int i = 0; i < kScans; ++i)
            ScanPage(i).save(d.filePath(QStringLiteral("p%1.jpg").arg(i)), "JPEG", 90);
        for (int i = kScans; i < kPages; ++i)
            QFile::copy(d.filePath(QStringLiteral("p%1.jpg").arg(i % kScans)),
                        d.filePath(QStringLiteral("p%1.jpg").arg(i)));
        SetSettingsFolder(d.path());
        return d;
    }();
    return dir;
}

QString PagePath(int i) {
    return Book().filePath(QStringLiteral("p%1.jpg").arg(i % kPages));
}

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The floor of a page turn: the file read, a bare libjpeg-turbo decode into
// a reused buffer (the TurboJPEG API, no Qt), and OpenCV's linear resize.
// With dctScaled, decoded at the smallest DCT scale at least targetWidth
// wide, as the viewer decodes; otherwise whole.
void DecodeAndResize(const QString& path, tjhandle tj, std::vector<uchar>& pixels, cv::Mat& scaled,
                     int targetWidth, bool dctScaled = false) {
    const QByteArray data = ReadWhole(path);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    tjDecompressHeader3(tj, bytes, static_cast<unsigned long>(data.size()), &w, &h, &subsampling,
                        &colorspace);
    const int targetHeight = h * targetWidth / w;
    if (dctScaled) {
        const QSize size = JpegScaledSize(QSize(w, h), QSize(targetWidth, targetHeight));
        w = size.width();
        h = size.height();
    }
    pixels.resize(std::size_t(w) * std::size_t(h) * 4);
    tjDecompress2(tj, bytes, static_cast<unsigned long>(data.size()), pixels.data(), w, w * 4, h,
                  TJPF_BGRA, 0);
    const cv::Mat decoded(h, w, CV_8UC4, pixels.data());
    cv::resize(decoded, scaled, cv::Size(targetWidth, targetHeight), 0, 0, cv::INTER_LINEAR);
}

// The floor loop: every page decoded and resized to targetWidth.
void TurnBarePages(benchmark::State& state, int targetWidth, bool dctScaled) {
    tjhandle tj = tjInitDecompress();
    std::vector<uchar> pixels;
    cv::Mat scaled;
    int i = 0;
    for (auto _ : state) {
        DecodeAndResize(PagePath(i++), tj, pixels, scaled, targetWidth, dctScaled);
        benchmark::DoNotOptimize(scaled.data);
    }
    tjDestroy(tj);
}

// The same work as BM_PageTurn's: a page decoded at the DCT scale the fit
// needs and resized to it.
void BM_PageTurnPrimitives(benchmark::State& state) {
    TurnBarePages(state, 1920, true);
}

// A list of the book's pages, fitted to a window of that width.
struct FittedBook {
    ImageList list;
    LoadParams params;
    explicit FittedBook(int clientWidth = 1920) {
        QStringList paths;
        for (int i = 0; i < 10000; ++i) paths << PagePath(i);
        list.SetPaths(paths);
        params.fit.fitWidth = true;
        params.fit.resizeMethod = 1;
        params.fit.clientWidth = clientWidth;
        params.fit.clientHeight = 1080;
    }
};

// The viewer's page turns: one step forward per iteration.
void TurnPages(benchmark::State& state, FittedBook& book, ImageSlots& slots) {
    slots.ReloadSlots(book.list, book.params, 0, false);
    for (auto _ : state) {
        book.list.SetCurrentIndex(book.list.CurrentIndex() + 1);
        slots.IndexMoved();
        slots.ReloadSlots(book.list, book.params, 0, false);
        benchmark::DoNotOptimize(slots.Next().image.Pixels().constBits());
    }
}

void BM_PageTurn(benchmark::State& state) {
    FittedBook book;
    ImageSlots slots;
    TurnPages(state, book, slots);
}

// A narrow window: the page is decoded at a quarter and then resized, beside
// a full-scale decode and resize of the same page. The counters vsLinear and
// vsArea give the mean absolute difference from the whole page resized
// linearly and by area, per channel (0..255).
void BM_PageTurnNarrow(benchmark::State& state) {
    FittedBook book(600);
    ImageSlots slots;
    TurnPages(state, book, slots);
    // Compared with the whole page decoded and resized, linearly (as the
    // viewer resizes) and by area averaging (the better reference when the
    // page shrinks fourfold: linear steps over three rows in four).
    tjhandle tj = tjInitDecompress();
    std::vector<uchar> pixels;
    cv::Mat linear;
    const QImage& mine = slots.Current().image.Pixels();
    DecodeAndResize(book.list.CurrentPath(), tj, pixels, linear, mine.width());
    tjDestroy(tj);
    cv::Mat area;
    const int fullWidth = slots.Current().DecodedWidth, fullHeight = slots.Current().DecodedHeight;
    cv::resize(cv::Mat(fullHeight, fullWidth, CV_8UC4, pixels.data()), area,
               cv::Size(mine.width(), mine.height()), 0, 0, cv::INTER_AREA);
    const auto difference = [&mine](const cv::Mat& other) {
        double sum = 0;
        const int rows = std::min(other.rows, mine.height());
        for (int y = 0; y < rows; ++y) {
            const uchar* a = other.ptr<uchar>(y);
            const uchar* b = mine.constScanLine(y);
            for (int x = 0; x < mine.width() * 4; ++x) {
                if (x % 4 != 3) sum += std::abs(int(a[x]) - int(b[x]));
            }
        }
        return sum / (3.0 * rows * mine.width());
    };
    state.counters["vsLinear"] = difference(linear);
    state.counters["vsArea"] = difference(area);
    state.counters["decodedWidth"] = slots.Current().source.Width();
}

void BM_PageTurnNarrowFullScale(benchmark::State& state) {
    TurnBarePages(state, 600, false);
}

void BM_ScrollPaint(benchmark::State& state) {
    FittedBook book;
    book.list.SetCurrentIndex(1);
    ImageSlots slots;
    slots.ReloadSlots(book.list, book.params, 100, false); // the three slots, ready
    const QSize client(1920, 1080);
    QImage canvas(client, QImage::Format_RGB32);
    int offset = 0;
    for (auto _ : state) {
        // Previous, current and next all in view as the strip moves.
        const int y = 200 + (offset++ % 64);
        QPainter painter(&canvas);
        PaintStrip(painter, client, slots, PlaceStrip(client, SizesOf(slots), y, 0, 0, false));
    }
}

void BM_ScrollPaintMemcpy(benchmark::State& state) {
    QImage source(1920, 1080, QImage::Format_RGB32), target(1920, 1080, QImage::Format_RGB32);
    source.fill(Qt::gray);
    target.fill(Qt::black);
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(), std::size_t(source.sizeInBytes()));
        benchmark::ClobberMemory();
    }
}

const QImage& DoublePage() {
    static const QImage page = [] {
        QImage p(4960, 3508, QImage::Format_RGB32);
        p.fill(Qt::white);
        return p;
    }();
    return page;
}

void BM_Tear(benchmark::State& state) {
    QImage target(DoublePage().width() / 2, DoublePage().height() * 2, QImage::Format_RGB32);
    target.fill(Qt::black);
    for (auto _ : state) {
        TearInto(DoublePage(), target);
        benchmark::ClobberMemory();
    }
}

void BM_TearMemcpy(benchmark::State& state) {
    QImage target(DoublePage().size(), QImage::Format_RGB32);
    target.fill(Qt::black);
    for (auto _ : state) {
        std::memcpy(target.bits(), DoublePage().constBits(),
                    std::size_t(DoublePage().sizeInBytes()));
        benchmark::ClobberMemory();
    }
}

// The same into a fresh buffer at every iteration, as a tear without a kept
// buffer to reuse: the page faults of the new memory count.
void BM_TearFresh(benchmark::State& state) {
    for (auto _ : state) {
        QImage target(DoublePage().width() / 2, DoublePage().height() * 2, QImage::Format_RGB32);
        TearInto(DoublePage(), target);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}

void BM_TearMemcpyFresh(benchmark::State& state) {
    for (auto _ : state) {
        QImage target(DoublePage().size(), QImage::Format_RGB32);
        std::memcpy(target.bits(), DoublePage().constBits(),
                    std::size_t(DoublePage().sizeInBytes()));
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_PageTurnPrimitives)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond)->Iterations(24)->ReportAggregatesOnly();
BENCHMARK(BM_PageTurnNarrow)->Unit(benchmark::kMillisecond)->Iterations(24)->ReportAggregatesOnly();
BENCHMARK(BM_PageTurnNarrowFullScale)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ScrollPaint)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly();
BENCHMARK(BM_ScrollPaintMemcpy)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly();
BENCHMARK(BM_Tear)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_TearMemcpy)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_TearFresh)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
BENCHMARK(BM_TearMemcpyFresh)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();
