// Listing the image files of a 10,000-file folder, and opening it, beside a
// bare readdir loop.
#include "imagelist/FolderScan.h"
#include "imagelist/FolderWalk.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>

namespace {

const QTemporaryDir& BigFolder() {
    static QTemporaryDir dir = [] {
        QTemporaryDir d;
        for (int i = 0; i < 10000; ++i) {
            QFile f(
                d.filePath(QStringLiteral("page %1.%2").arg(i).arg(i % 10 == 0 ? "txt" : "jpg")));
            f.open(QIODevice::WriteOnly);
        }
        return d;
    }();
    return dir;
}

void BM_ScanImageFiles(benchmark::State& state) {
    const QString folder = BigFolder().path();
    for (auto _ : state) {
        QStringList list;
        ScanImageFiles(list, folder, QStringLiteral("*.*"), nullptr);
        benchmark::DoNotOptimize(list.data());
    }
}

// Opening the folder as the viewer does: its sub-folders, the search for the
// first folder with images, and its sorted pages.
void BM_OpenFolder(benchmark::State& state) {
    const QString folder = BigFolder().path();
    for (auto _ : state) {
        FolderWalk walk;
        walk.OpenFolder(folder);
        benchmark::DoNotOptimize(walk.Images().Count());
    }
}

void BM_BareReaddir(benchmark::State& state) {
    const QByteArray folder = QFile::encodeName(BigFolder().path());
    for (auto _ : state) {
        DIR* d = ::opendir(folder.constData());
        size_t n = 0;
        while (const dirent* e = ::readdir(d)) n += e->d_name[0] != 0;
        ::closedir(d);
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

BENCHMARK(BM_ScanImageFiles)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly();
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly();
BENCHMARK(BM_BareReaddir)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly();
