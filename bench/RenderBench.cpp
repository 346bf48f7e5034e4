// Page turns, scrolling paints and tearing, each beside the bare primitive
// that bounds it, measured in the same run.
#include "common/SettingsPath.h"
#include "imagelist/ImageList.h"
#include "render/ImageSlots.h"
#include "render/StripPainter.h"

#include "ScanPage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <vector>

namespace {

constexpr int kPages = 4;

const QTemporaryDir& Book() {
    static QTemporaryDir dir = [] {
        QTemporaryDir d;
        for (int i = 0; i < kPages; ++i)
            ScanPage(i).save(d.filePath(QStringLiteral("p%1.jpg").arg(i)), "JPEG", 90);
        SetSettingsFolder(d.path());
        return d;
    }();
    return dir;
}

QString PagePath(int i) {
    return Book().filePath(QStringLiteral("p%1.jpg").arg(i % kPages));
}

cv::Mat Wrap(QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(),
                   std::size_t(image.bytesPerLine()));
}

void BM_PageTurnPrimitives(benchmark::State& state) {
    QImage decoded;
    cv::Mat scaled;
    int i = 0;
    for (auto _ : state) {
        QImageReader reader(PagePath(i++));
        reader.read(&decoded);
        const int height = decoded.height() * 1920 / decoded.width();
        cv::resize(Wrap(decoded), scaled, cv::Size(1920, height), 0, 0, cv::INTER_LINEAR);
        benchmark::DoNotOptimize(scaled.data);
    }
}

// A list of the book's pages, fitted to a 1920-wide window.
struct FittedBook {
    ImageList list;
    LoadParams params;
    FittedBook() {
        QStringList paths;
        for (int i = 0; i < 10000; ++i) paths << PagePath(i);
        list.SetPaths(paths);
        params.fit.fitWidth = true;
        params.fit.resizeMethod = 1;
        params.fit.clientWidth = 1920;
        params.fit.clientHeight = 1080;
    }
};

void BM_PageTurn(benchmark::State& state) {
    FittedBook book;
    ImageSlots slots;
    slots.ReloadSlots(book.list, book.params, 0, false);
    for (auto _ : state) {
        book.list.SetCurrentIndex(book.list.CurrentIndex() + 1);
        slots.MovedForward();
        slots.ReloadSlots(book.list, book.params, 0, false);
        benchmark::DoNotOptimize(slots.Next().image.Pixels().constBits());
    }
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

} // namespace

BENCHMARK(BM_PageTurnPrimitives)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PageTurn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ScrollPaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ScrollPaintMemcpy)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_Tear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_TearMemcpy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
